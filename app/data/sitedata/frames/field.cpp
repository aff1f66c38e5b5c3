#include "data/sitedata/frames/field.h"

#include <QHashFunctions>
#include <QStringList>

#include <cmath>
#include <limits>

namespace korvo {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// 2^63: doubles at or beyond it do not fit an int64.
constexpr double int64Bound = 9223372036854775808.0;

} // namespace

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::time:
        return QStringLiteral("time");
    case FieldType::number:
        return QStringLiteral("number");
    case FieldType::string:
        return QStringLiteral("string");
    case FieldType::boolean:
        return QStringLiteral("boolean");
    case FieldType::other:
        break;
    }
    return QStringLiteral("other");
}

FieldType fieldTypeFromName(std::string_view name)
{
    if (name == "time")
        return FieldType::time;
    if (name == "number")
        return FieldType::number;
    if (name == "string")
        return FieldType::string;
    if (name == "boolean")
        return FieldType::boolean;
    return FieldType::other;
}

void FieldValues::reserve(std::size_t rows)
{
    m_kinds.reserve(rows);
    if (m_timeColumn)
        m_times.reserve(rows);
    else
        m_numbers.reserve(rows);
}

// Adds this row's slot to every array in use.
void FieldValues::appendSlots()
{
    if (m_timeColumn)
        m_times.push_back(0);
    if (!m_timeColumn || m_hasFractions)
        m_numbers.push_back(nan);
    if (m_hasStrings)
        m_strings.emplace_back();
    if (m_hasBooleans)
        m_booleans.push_back(0);
}

void FieldValues::appendNull()
{
    appendSlots();
    m_kinds.push_back(CellKind::null);
}

void FieldValues::appendNumber(double value)
{
    if (m_timeColumn && value == std::trunc(value) && std::abs(value) < int64Bound) {
        appendSlots();
        m_times.back() = static_cast<std::int64_t>(value);
    } else {
        if (m_timeColumn && !m_hasFractions) {
            m_numbers.assign(m_kinds.size(), nan);
            m_hasFractions = true;
        }
        appendSlots();
        m_numbers.back() = value;
    }
    m_kinds.push_back(CellKind::number);
}

void FieldValues::appendText(QString value, CellKind kind)
{
    if (!m_hasStrings) {
        m_strings.resize(m_kinds.size());
        m_hasStrings = true;
    }
    appendSlots();
    m_strings.back() = std::move(value);
    m_kinds.push_back(kind);
}

void FieldValues::appendString(QString value) { appendText(std::move(value), CellKind::string); }

void FieldValues::appendOther(QString json) { appendText(std::move(json), CellKind::other); }

void FieldValues::appendBoolean(bool value)
{
    if (!m_hasBooleans) {
        m_booleans.resize(m_kinds.size());
        m_hasBooleans = true;
    }
    appendSlots();
    m_booleans.back() = value ? 1 : 0;
    m_kinds.push_back(CellKind::boolean);
}

double FieldValues::number(qsizetype row) const
{
    if (kind(row) != CellKind::number)
        return nan;
    const auto r = static_cast<std::size_t>(row);
    if (m_timeColumn && (m_numbers.empty() || std::isnan(m_numbers[r])))
        return static_cast<double>(m_times[r]);
    return m_numbers[r];
}

std::optional<std::int64_t> FieldValues::time(qsizetype row) const
{
    const double value = number(row);
    if (std::isnan(value) || value != std::trunc(value) || std::abs(value) >= int64Bound)
        return std::nullopt;
    const auto r = static_cast<std::size_t>(row);
    if (m_timeColumn && (m_numbers.empty() || std::isnan(m_numbers[r])))
        return m_times[r];
    return static_cast<std::int64_t>(value);
}

QString FieldValues::string(qsizetype row) const
{
    return kind(row) == CellKind::string ? m_strings[static_cast<std::size_t>(row)] : QString();
}

bool FieldValues::boolean(qsizetype row) const
{
    return kind(row) == CellKind::boolean && m_booleans[static_cast<std::size_t>(row)] != 0;
}

QString FieldValues::otherJson(qsizetype row) const
{
    return kind(row) == CellKind::other ? m_strings[static_cast<std::size_t>(row)] : QString();
}

QJsonValue FieldValues::at(qsizetype row) const
{
    switch (kind(row)) {
    case CellKind::number: {
        const std::optional<std::int64_t> whole = m_timeColumn ? time(row) : std::nullopt;
        return whole ? QJsonValue(static_cast<qint64>(*whole)) : QJsonValue(number(row));
    }
    case CellKind::string:
        return string(row);
    case CellKind::boolean:
        return boolean(row);
    case CellKind::other:
        return otherJson(row);
    case CellKind::null:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

bool operator==(const FieldValues &a, const FieldValues &b)
{
    if (a.m_kinds != b.m_kinds)
        return false;
    for (qsizetype row = 0; row < a.size(); ++row) {
        switch (a.kind(row)) {
        case CellKind::number:
            // Bitwise-equal doubles: a NaN cell cannot come from JSON.
            if (a.number(row) != b.number(row))
                return false;
            break;
        case CellKind::string:
            if (a.string(row) != b.string(row))
                return false;
            break;
        case CellKind::boolean:
            if (a.boolean(row) != b.boolean(row))
                return false;
            break;
        case CellKind::other:
            if (a.otherJson(row) != b.otherJson(row))
                return false;
            break;
        case CellKind::null:
            break;
        }
    }
    return true;
}

size_t qHash(const FieldValues &values, size_t seed)
{
    QtPrivate::QHashCombine combine;
    for (qsizetype row = 0; row < values.size(); ++row) {
        const CellKind kind = values.kind(row);
        seed = combine(seed, static_cast<int>(kind));
        switch (kind) {
        case CellKind::number: {
            const double n = values.number(row);
            seed = combine(seed, n == 0.0 ? 0.0 : n); // -0 equals 0
            break;
        }
        case CellKind::string:
            seed = combine(seed, values.string(row));
            break;
        case CellKind::boolean:
            seed = combine(seed, values.boolean(row));
            break;
        case CellKind::other:
            seed = combine(seed, values.otherJson(row));
            break;
        case CellKind::null:
            break;
        }
    }
    return seed;
}

Field::Field(QString name, FieldType type, FieldValues values, std::optional<FieldConfigDefaults> config)
    : m_name(std::move(name))
    , m_type(type)
    , m_values(std::move(values))
    , m_config(std::move(config))
{
}

Field Field::copyWith(std::optional<QString> name, std::optional<FieldType> type, std::optional<FieldValues> values,
                      std::optional<FieldConfigDefaults> config) const
{
    return Field(name ? std::move(*name) : m_name, type.value_or(m_type), values ? std::move(*values) : m_values,
                 config ? std::move(config) : m_config);
}

QString Field::toString() const
{
    QStringList cells;
    for (qsizetype row = 0; row < m_values.size(); ++row) {
        if (m_values.kind(row) == CellKind::other) {
            cells.append(m_values.otherJson(row));
            continue;
        }
        const QJsonValue cell = m_values.at(row);
        cells.append(cell.isString() ? u'"' + cell.toString() + u'"'
                     : cell.isBool() ? (cell.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                     : cell.isNull() ? QStringLiteral("null")
                                     : QString::number(cell.toDouble(), 'g', 17));
    }
    return QStringLiteral("Field(%1, %2, [%3])").arg(m_name, fieldTypeName(m_type), cells.join(u", "));
}

size_t qHash(const Field &field, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, field.name());
    seed = combine(seed, static_cast<int>(field.type()));
    return combine(seed, field.values());
}

} // namespace korvo
