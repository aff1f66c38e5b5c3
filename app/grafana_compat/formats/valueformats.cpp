/*
 * Turns a unit id into a function that formats a number as prefix, text and suffix. getValueFormat
 * looks the id up in a table built on first use, then tries the "prefix:", "suffix:" and "time:"
 * forms, and at last shows the id itself as a suffix. The numeric formatters pick a unit, divide
 * the value and hand the quotient to toFixedChars, which rounds and pads it. Shared tables and
 * texts are function-local statics that are only read once built.
 */
#include "grafana_compat/formats/valueformats.h"

#include "grafana_compat/formats/jsnumber.h"
#include "grafana_compat/formats/valueformats_detail.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace korvo {

namespace valueformats_detail {

namespace {

QString vfLatin1(const char *text, int length)
{
    return QString::fromLatin1(text, length);
}

QString vfFixedText(double value, std::optional<int> decimals)
{
    char buffer[toFixedBufferSize];
    return vfLatin1(buffer, toFixedChars(value, decimals, buffer));
}

// 10 to the power 0..308, worked out once with std::pow so that the table
// reads exactly what the call would give.
struct VfPowersOfTen {
    double values[309];
    VfPowersOfTen()
    {
        for (int i = 0; i < 309; ++i)
            values[i] = std::pow(10.0, i);
    }
};

// The exponent must not be negative, as it indexes the table directly. Above 308 std::pow gives
// infinity, which toFixedChars handles as an overflow.
double vfPowerOfTen(int exponent)
{
    static const VfPowersOfTen powers;
    return exponent <= 308 ? powers.values[exponent] : std::pow(10.0, exponent);
}

// Clamps without std::clamp's undefined behaviour when lo > hi.
int vfClamp(int value, int lo, int hi)
{
    // When lo > hi the result is lo.
    return std::max(lo, std::min(value, hi));
}

} // namespace

// Keeps about three significant digits for small numbers: 0.05 has the logarithm -1.3, floored to
// -2, so 4 decimals; 12.5 gives 1; 1234.5 would give -1 and gets 0.
int getDecimalsForValue(double value)
{
    // Also catches zero, whose logarithm is minus infinity.
    if (std::isfinite(value) && std::trunc(value) == value) // value % 1 == 0
        return 0;
    const double decimals = 2.0 - std::floor(jsLog10(std::fabs(value)));
    if (!(decimals > 0.0)) // NaN and the infinities land here too
        return 0;
    return decimals > 1000.0 ? 1000 : static_cast<int>(decimals);
}

// Scales, rounds, writes the number's shortest text and then adds the missing zeros: 2.5 with 2
// decimals becomes 250, then 2.5 again, and "2.5" is padded to "2.50". The text has no terminating
// zero, so callers must use the returned length.
int toFixedChars(double value, std::optional<int> decimals, char *out)
{
    // NaN reads "NaN" whatever the decimals: padding it ("NaN.00") says nothing.
    if (std::isnan(value) || std::isinf(value))
        return jsNumberToChars(value, out);
    // Rounding follows wanted and only the padding is capped, so the two are kept apart.
    const int wanted = decimals ? *decimals : getDecimalsForValue(value);
    const int padded = std::min(wanted, maxPaddedDecimals);
    if (value == 0.0) {
        out[0] = '0';
        if (padded <= 0)
            return 1;
        out[1] = '.';
        std::memset(out + 2, '0', static_cast<std::size_t>(padded));
        return padded + 2;
    }
    // A negative request rounds to whole numbers, the same as zero decimals.
    const double factor = vfPowerOfTen(std::max(0, wanted));
    // Halves round toward positive infinity in the next step: with no decimals 2.5 gives 3 and
    // -2.5 gives -2.
    const double scaled = value * factor;
    // Where the scaled value overflows the value has no fraction left to round.
    const double rounded = std::isfinite(scaled) ? std::floor(scaled + 0.5) / factor : value;
    int length = jsNumberToChars(rounded, out);
    // Text in exponent form, such as "1e+21", is left alone: zeros appended to it would change the
    // exponent.
    if (std::memchr(out, 'e', static_cast<std::size_t>(length)))
        return length;
    const char *point = static_cast<const char *>(std::memchr(out, '.', static_cast<std::size_t>(length)));
    const int precision = point ? static_cast<int>(out + length - point - 1) : 0;
    if (precision >= wanted || precision >= padded)
        return length;
    if (!point)
        out[length++] = '.';
    std::memset(out + length, '0', static_cast<std::size_t>(padded - precision));
    return length + padded - precision;
}

// The divisor carries the same rounding error as the dividend, so 1000 gives exactly 1. Dividing
// by a plain 3 would give slightly less, and scaledUnits would floor that to 0 and stay one unit
// too low.
double logb(double value)
{
    static const double log1000 = jsLog10(1000.0);
    return jsLog10(value) / log1000;
}

// The match is exact and includes the leading blank: " min" becomes " mins", while "min" and other
// texts come back unchanged.
QString appendPluralIf(const QString &unitText, bool condition)
{
    static const QString pluralised[] = {u" min"_s, u" hour"_s, u" day"_s, u" week"_s, u" year"_s};
    if (condition && std::find(std::begin(pluralised), std::end(pluralised), unitText) != std::end(pluralised))
        return unitText + u's';
    return unitText;
}

// A suffix gets a blank in front and a prefix is used as given. An empty unit gives a plain number
// whichever side was asked for.
ValueFormatter toFixedUnit(const QString &unitText, bool asPrefix)
{
    if (unitText.isEmpty())
        return [](double value, const FormatOptions &options) {
            return FormattedValue{{}, {}, vfFixedText(value, options.decimals)};
        };
    if (asPrefix)
        return [unitText](double value, const FormatOptions &options) {
            return FormattedValue{unitText, {}, vfFixedText(value, options.decimals)};
        };
    const QString suffix = u' ' + unitText;
    return [suffix](double value, const FormatOptions &options) {
        return FormattedValue{{}, suffix, vfFixedText(value, options.decimals)};
    };
}

// The floored base-1000 logarithm selects both the unit text and the divisor. With offset 5, as in
// siPrefix, 0.002 gives index -1, so text 4 (" mA") and divisor 0.001: "2 mA".
ValueFormatter scaledUnits(const QList<QString> &unitTexts, int offset)
{
    const int count = static_cast<int>(unitTexts.size());
    // 1000 to the power -offset .. count - offset - 1, the only powers used.
    QList<double> divisors;
    for (int power = -offset; power < count - offset; ++power)
        divisors.append(std::pow(1000.0, power));
    return [unitTexts, divisors, offset, count](double value, const FormatOptions &options) {
        // The suffix stays absent here, and simpleCountUnit relies on that to recognise these
        // values.
        if (!std::isfinite(value))
            return FormattedValue{{}, {}, jsNumberToString(value)};
        // Zero has no finite logarithm and is shown in the base unit.
        const double logIndex = value == 0.0 ? 0.0 : std::floor(logb(std::fabs(value)));
        // Beyond the table both clamps below pin the index anyway.
        const int index = static_cast<int>(std::clamp(logIndex, -4096.0, 4096.0));
        // Text and divisor are pinned at the same end of the table, so they keep matching: with
        // psi, ksi and Mpsi, 1e9 reads as 1000 Mpsi.
        const int power = vfClamp(index, -offset, count - offset - 1);
        return FormattedValue{{},
                              unitTexts.at(vfClamp(offset + index, 0, count - 1)),
                              vfFixedText(value / divisors.at(power + offset), options.decimals)};
    };
}

// The offset 5 is the position of the empty prefix; adding a prefix before it means raising the
// offset too.
ValueFormatter siPrefix()
{
    QList<QString> texts;
    for (const QString &prefix : {u"f"_s, u"p"_s, u"n"_s, u"µ"_s, u"m"_s, QString(), u"k"_s, u"M"_s, u"G"_s,
                                  u"T"_s, u"P"_s, u"E"_s, u"Z"_s, u"Y"_s})
        texts.append(u' ' + prefix + u'A');
    return scaledUnits(texts, 5);
}

ValueFormatter simpleCountUnit()
{
    static const QString symbol = u" c/m"_s;
    QList<QString> texts;
    for (const QString &scale : {QString(), u"K"_s, u"M"_s, u"B"_s, u"T"_s})
        texts.append(scale + symbol);
    // The scaled texts carry the symbol already; only a value without one
    // (NaN, the infinities) needs it added.
    const ValueFormatter scaled = scaledUnits(texts, 0);
    return [scaled](double value, const FormatOptions &options) {
        FormattedValue result = scaled(value, options);
        if (!result.suffix)
            result.suffix = symbol;
        return result;
    };
}

// Singular or plural follows the magnitude before rounding: 1 and -1 stay singular, -2 takes the
// plural. Absent decimals are chosen from the scaled number, not the original.
FormattedValue toFixedScaled(std::optional<int> decimals, const DurationUnit &unit, double scaled)
{
    return FormattedValue{{}, std::fabs(scaled) > 1.0 ? unit.plural : unit.singular,
                          vfFixedText(scaled, decimals)};
}

// The value is already in percent and isn't multiplied: 50 reads "50%".
FormattedValue toPercent(double value, const FormatOptions &options)
{
    static const QString percent = u"%"_s;
    return FormattedValue{{}, percent, vfFixedText(value, options.decimals)};
}

namespace {

DurationUnit vfDurationUnit(const QString &text)
{
    return DurationUnit{text, appendPluralIf(text, true)};
}

struct VfDurationUnits {
    DurationUnit ns = vfDurationUnit(u" ns"_s);
    DurationUnit us = vfDurationUnit(u" µs"_s);
    DurationUnit ms = vfDurationUnit(u" ms"_s);
    DurationUnit min = vfDurationUnit(u" min"_s);
    DurationUnit hour = vfDurationUnit(u" hour"_s);
    DurationUnit day = vfDurationUnit(u" day"_s);
    DurationUnit week = vfDurationUnit(u" week"_s);
    DurationUnit year = vfDurationUnit(u" year"_s);
    // A plain text without a plural, since toSeconds doesn't pass seconds through toFixedScaled.
    QString seconds = u" s"_s;
};

const VfDurationUnits &vfUnits()
{
    static const VfDurationUnits units;
    return units;
}

} // namespace

// Walks up the units by magnitude, so the tests must stay in ascending order: 90 passes the 60
// test and reads "1.50 mins" when no decimals are given.
FormattedValue toSeconds(double value, const FormatOptions &options)
{
    const VfDurationUnits &u = vfUnits();
    const double a = std::fabs(value);
    const auto d = options.decimals;
    // Zero reads "0 s" whatever decimals are asked for; without this test it would count as
    // nanoseconds.
    if (value == 0.0)
        return FormattedValue{{}, u.seconds, u"0"_s};
    if (a < 0.000001)
        return toFixedScaled(d, u.ns, value * 1e9);
    if (a < 0.001)
        return toFixedScaled(d, u.us, value * 1e6);
    if (a < 1)
        return toFixedScaled(d, u.ms, value * 1000);
    if (a < 60)
        return FormattedValue{{}, u.seconds, vfFixedText(value, d)};
    if (a < 3600)
        return toFixedScaled(d, u.min, value / 60);
    if (a < 86400)
        return toFixedScaled(d, u.hour, value / 3600);
    if (a < 604800)
        return toFixedScaled(d, u.day, value / 86400);
    // NaN fails each comparison above and has to be named here, or it would fall through to weeks.
    if (a >= 31536000 || std::isnan(value))
        return toFixedScaled(d, u.year, value / 3.15569e7);
    return toFixedScaled(d, u.week, value / 604800);
}

// Works like toSeconds with hours as the base: 36 becomes 1.5 and reads "1.50 days" when no
// decimals are given.
FormattedValue toHours(double value, const FormatOptions &options)
{
    const VfDurationUnits &u = vfUnits();
    const double a = std::fabs(value);
    const auto d = options.decimals;
    if (a < 24)
        return FormattedValue{{}, u.hour.singular, vfFixedText(value, d)};
    if (a < 168)
        return toFixedScaled(d, u.day, value / 24);
    if (a >= 8760 || std::isnan(value))
        return toFixedScaled(d, u.year, value / 8760);
    return toFixedScaled(d, u.week, value / 168);
}

// Pads only 0 up to 10, so callers pass a floored, non-negative number; 100 is written whole.
int two(double value, char *out)
{
    if (value >= 0 && value < 10) {
        out[0] = '0';
        return 1 + jsNumberToChars(value, out + 1);
    }
    return jsNumberToChars(value, out);
}

// 3725 reads "01:02:05" and -90 reads "00:01:30 ago". Hours don't wrap into days, so 360000 gives
// "100:00:00".
FormattedValue toDurationInHoursMinutesSeconds(double value, const FormatOptions &)
{
    if (!std::isfinite(value))
        return FormattedValue{{}, {}, jsNumberToString(value)};
    static const QString ago = u" ago"_s;
    const bool negative = value < 0;
    const double v = negative ? -value : value;
    // Room for three numbers, each with a padding zero and a colon.
    char buffer[3 * (jsNumberBufferSize + 2)];
    int length = two(std::floor(v / 3600), buffer);
    buffer[length++] = ':';
    length += two(std::floor(std::fmod(v, 3600.0) / 60), buffer + length);
    buffer[length++] = ':';
    length += two(std::floor(std::fmod(v, 60.0)), buffer + length);
    FormattedValue result{{}, {}, vfLatin1(buffer, length)};
    if (negative)
        result.suffix = ago;
    return result;
}

} // namespace valueformats_detail

namespace {

using namespace valueformats_detail;

// toFixedUnit adds the blank before a suffix itself, whereas scaledUnits shows its texts as they
// are, so a new scaled entry must bring its own blank if it wants one.
QHash<QString, ValueFormatter> vfMakeIndex()
{
    // Both spellings in the table share this formatter.
    const ValueFormatter fahrenheit = toFixedUnit(u"°F"_s, false);
    QHash<QString, ValueFormatter> index{
        {u"none"_s, toFixedUnit(QString(), false)},
        {u"short"_s, scaledUnits({QString(), u" K"_s, u" Mil"_s, u" Bil"_s, u" Tri"_s, u" Quadr"_s, u" Quint"_s,
                                  u" Sext"_s, u" Sept"_s},
                                 0)},
        {u"percent"_s, toPercent},
        {u"degree"_s, toFixedUnit(u"°"_s, false)},
        {u"ppm"_s, toFixedUnit(u"ppm"_s, false)},
        {u"amp"_s, siPrefix()},
        {u"pressurepsi"_s, scaledUnits({u"psi"_s, u"ksi"_s, u"Mpsi"_s}, 0)},
        {u"celsius"_s, toFixedUnit(u"°C"_s, false)},
        {u"fahrenheit"_s, fahrenheit},
        {u"farenheit"_s, fahrenheit},
        {u"s"_s, toSeconds},
        {u"h"_s, toHours},
        {u"dthms"_s, toDurationInHoursMinutesSeconds},
        {u"cpm"_s, simpleCountUnit()},
        {u"dateTimeAsUS"_s, toDateTimeValueFormatter(u"MM/DD/YYYY h:mm:ss a"_s)},
        {u"dateTimeAsLocal"_s, dateTimeAsLocal},
        {u"dateTimeAsIso"_s, toDateTimeValueFormatter(u"YYYY-MM-DD HH:mm:ss"_s)},
        {u"dateTimeAsSystem"_s, dateTimeAsSystem},
    };
    return index;
}

const QHash<QString, ValueFormatter> &vfIndex()
{
    static const QHash<QString, ValueFormatter> index = vfMakeIndex();
    return index;
}

} // namespace

// The table is asked first and matches the exact id, case included. The result is a copy of the
// stored formatter, so callers may keep it.
ValueFormatter getValueFormat(const std::optional<QString> &unit)
{
    if (!unit || unit->isEmpty())
        return toFixedUnit(QString(), false);
    const auto &index = vfIndex();
    if (const auto found = index.constFind(*unit); found != index.constEnd())
        return found.value();
    // Only the first colon splits the id, so "time:HH:mm" has the pattern "HH:mm".
    const qsizetype colon = unit->indexOf(u':');
    // An id that starts with a colon has no kind and is shown whole as a suffix.
    if (colon > 0) {
        const QStringView kind = QStringView(*unit).left(colon);
        const QString argument = unit->mid(colon + 1);
        if (kind == u"prefix")
            return toFixedUnit(argument, true);
        if (kind == u"suffix")
            return toFixedUnit(argument, false);
        if (kind == u"time")
            return toDateTimeValueFormatter(argument);
    }
    // Unknown kinds end here as well: "foo:bar" becomes the suffix " foo:bar".
    return toFixedUnit(*unit, false);
}

QString formattedValueToString(const DisplayValue &value)
{
    return value.prefix.value_or(QString()) + value.text + value.suffix.value_or(QString());
}

QString toFixed(double value, std::optional<int> decimals)
{
    char buffer[toFixedBufferSize];
    return QString::fromLatin1(buffer, toFixedChars(value, decimals, buffer));
}

} // namespace korvo
