/*
 * Reads JSON values without throwing: a value of the wrong type comes back as an empty text, an
 * empty list or no value. The text readers build on one another, from trimming to dropping blanks
 * to collecting a list. The integer readers all cut off the fraction first and differ in what they
 * do with a number outside their range.
 */
#include "core/json/lenientjson.h"

#include "core/network/jsontext.h"

#include <cmath>
#include <limits>

namespace korvo {
using namespace Qt::StringLiterals;

QString jsonTextForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers below 1e15 in size fit qint64 exactly, so 5.0 gives "5" without point or
        // exponent.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        // Seventeen significant digits are enough to read the same double back; 0.1 becomes
        // "0.10000000000000001".
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
    case QJsonValue::Object:
        return QString::fromUtf8(compactJson(value));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

std::optional<QString> jsonOptionalText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

QString jsonTrimmedText(const QJsonValue &value)
{
    return value.isString() ? value.toString().trimmed() : QString();
}

std::optional<QString> jsonNonBlankText(const QJsonValue &value)
{
    QString text = jsonTrimmedText(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QStringList jsonNonBlankTexts(const QJsonValue &value)
{
    QStringList out;
    // A value that is not a list gives an empty array here, so the loop does not run.
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        if (std::optional<QString> text = jsonNonBlankText(entry))
            out.append(std::move(*text));
    }
    return out;
}

std::optional<qint64> jsonInteger(const QJsonValue &value, qint64 lo, qint64 hi)
{
    constexpr qint64 exact = qint64(1) << 53;
    Q_ASSERT(lo >= -exact && hi <= exact);
    if (!value.isDouble())
        return std::nullopt;
    // Cut before the range check: with int's bounds, 2147483647.9 passes as 2147483647, and -0.5
    // becomes 0.
    const double whole = std::trunc(value.toDouble());
    // NaN fails both comparisons; infinities fall outside any bounds.
    if (!(whole >= double(lo) && whole <= double(hi)))
        return std::nullopt;
    return qint64(whole);
}

std::optional<int> jsonInt(const QJsonValue &value)
{
    const std::optional<qint64> whole =
        jsonInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!whole)
        return std::nullopt;
    return int(*whole);
}

std::optional<int> jsonClampedInt(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    const double whole = std::trunc(value.toDouble());
    constexpr double lo = double(std::numeric_limits<int>::min());
    constexpr double hi = double(std::numeric_limits<int>::max());
    // Clamped while still a double, because casting an out-of-range double to int is undefined.
    // 3e9 gives 2147483647 here, where jsonInt gives none.
    return int(whole < lo ? lo : (whole > hi ? hi : whole));
}

std::optional<QJsonObject> jsonOptionalObject(const QJsonValue &value)
{
    if (value.isObject())
        return value.toObject();
    return std::nullopt;
}

} // namespace korvo
