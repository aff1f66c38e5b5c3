/*
 * Stores one column's cells in parallel arrays and reads them back by row. The appends here take
 * sole ownership of the arrays through ownCells, add a blank slot to each array in use, fill the
 * slot that matches the value and push the row's kind last. Readers check the kind first, so a
 * slot left blank for another kind of cell is not taken for data. Equality, hashing and text
 * output go through those readers and so do not depend on which array holds a number.
 */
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

// The match is exact and case-sensitive, so "Time" reads as other.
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

const FieldValues::Cells &FieldValues::emptyCells()
{
    static const Cells empty;
    return empty;
}

// If another copy lets go between the check in ownCells and this one, the count is already 1 and
// the block is reused in place. Otherwise assigning m_d drops this column's reference, and the
// shared block stays unchanged for its other holders.
FieldValues::Cells &FieldValues::ownCellsShared()
{
    if (!m_d)
        m_d = new Cells;
    else if (m_d->ref.loadAcquire() != 1)
        m_d = new Cells(*m_d);
    return *m_d;
}

// Copies shared cells first, as an append would. Strings and booleans are not sized here, since
// many columns never use them.
void FieldValues::reserve(std::size_t rows)
{
    Cells &c = ownCells();
    c.kinds.reserve(rows);
    if (m_timeColumn)
        c.times.reserve(rows);
    else
        c.numbers.reserve(rows);
}

// Adds this row's slot to every array in use.
void FieldValues::appendSlots(Cells &c) const
{
    // Callers must backfill a newly used array and set its flag before this runs, and push the
    // kind afterwards; that order keeps the arrays in use at one entry per row.
    if (m_timeColumn)
        c.times.push_back(0);
    if (!m_timeColumn || c.hasFractions)
        c.numbers.push_back(nan);
    if (c.hasStrings)
        c.strings.emplace_back();
    if (c.hasBooleans)
        c.booleans.push_back(0);
}

void FieldValues::appendNull()
{
    Cells &c = ownCells();
    appendSlots(c);
    c.kinds.push_back(CellKind::null);
}

void FieldValues::appendNumberSlow(Cells &c, double value)
{
    // Infinity equals its own truncation, so the bound is what keeps it out of the int64 cast,
    // which is undefined for values that do not fit.
    if (m_timeColumn && value == std::trunc(value) && std::abs(value) < int64Bound) {
        appendSlots(c);
        c.times.back() = static_cast<std::int64_t>(value);
    } else {
        // Earlier rows get NaN, which sends readers to times. After 1000 and 2000, appending
        // 2500.5 leaves times as 1000, 2000, 0 and numbers as NaN, NaN, 2500.5.
        if (m_timeColumn && !c.hasFractions) {
            c.numbers.assign(c.kinds.size(), nan);
            c.hasFractions = true;
        }
        appendSlots(c);
        c.numbers.back() = value;
    }
    c.kinds.push_back(CellKind::number);
}

void FieldValues::appendText(QString value, CellKind kind)
{
    Cells &c = ownCells();
    // A flag is needed because an empty array is ambiguous: when the first cell is text, the
    // resize to 0 leaves strings empty, yet appendSlots must add a slot. After three numbers, the
    // resize makes three null strings and the new text lands in row 3.
    if (!c.hasStrings) {
        c.strings.resize(c.kinds.size());
        c.hasStrings = true;
    }
    appendSlots(c);
    c.strings.back() = std::move(value);
    c.kinds.push_back(kind);
}

void FieldValues::appendString(QString value) { appendText(std::move(value), CellKind::string); }

void FieldValues::appendOther(QString json) { appendText(std::move(json), CellKind::other); }

void FieldValues::appendBoolean(bool value)
{
    Cells &c = ownCells();
    // Rows before the first boolean are filled with 0; their kind tells them from a stored false.
    if (!c.hasBooleans) {
        c.booleans.resize(c.kinds.size());
        c.hasBooleans = true;
    }
    appendSlots(c);
    c.booleans.back() = value ? 1 : 0;
    c.kinds.push_back(CellKind::boolean);
}

double FieldValues::number(qsizetype row) const
{
    // Row must lie between 0 and size() - 1, because kind() indexes without a bounds check.
    if (kind(row) != CellKind::number)
        return nan;
    const Cells &c = cells();
    const auto r = static_cast<std::size_t>(row);
    // The empty check must come first: numbers has no entries in a time column until a value
    // arrives that times cannot hold.
    if (m_timeColumn && (c.numbers.empty() || std::isnan(c.numbers[r])))
        return static_cast<double>(c.times[r]);
    return c.numbers[r];
}

std::optional<std::int64_t> FieldValues::time(qsizetype row) const
{
    const double value = number(row);
    // A whole value in a plain number column also passes: 1500.0 gives 1500, while 1500.5 and 1e19
    // give nullopt.
    if (std::isnan(value) || value != std::trunc(value) || std::abs(value) >= int64Bound)
        return std::nullopt;
    const Cells &c = cells();
    const auto r = static_cast<std::size_t>(row);
    if (m_timeColumn && (c.numbers.empty() || std::isnan(c.numbers[r])))
        return c.times[r];
    return static_cast<std::int64_t>(value);
}

QString FieldValues::string(qsizetype row) const
{
    return kind(row) == CellKind::string ? cells().strings[static_cast<std::size_t>(row)] : QString();
}

bool FieldValues::boolean(qsizetype row) const
{
    return kind(row) == CellKind::boolean && cells().booleans[static_cast<std::size_t>(row)] != 0;
}

QString FieldValues::otherJson(qsizetype row) const
{
    return kind(row) == CellKind::other ? cells().strings[static_cast<std::size_t>(row)] : QString();
}

QJsonValue FieldValues::at(qsizetype row) const
{
    switch (kind(row)) {
    case CellKind::number: {
        // In a time column 1000 becomes a JSON integer, while 2.5 has no whole form and falls back
        // to the double.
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
    if (a.m_d == b.m_d)
        return true;
    // This also settles the row count, so the loop can index b by a's rows. The time flag is not
    // compared: a time column and a number column that both hold 1000 are equal.
    if (a.cells().kinds != b.cells().kinds)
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
        // Mixing in the kind separates a string cell from an other cell with the same text, as
        // operator== does.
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

// An argument left as nullopt keeps the current value, so a config can be replaced but not cleared
// this way. Kept values share their arrays with this field.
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
        // Must come before at(), which returns the JSON text as a string that would then be
        // printed in quotes.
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

// The config is left out although operator== compares it: equal fields still hash alike, and
// fields that differ only in config collide.
size_t qHash(const Field &field, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, field.name());
    seed = combine(seed, static_cast<int>(field.type()));
    return combine(seed, field.values());
}

} // namespace korvo
