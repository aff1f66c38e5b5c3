/*
 * Converts cell values between text, number and time by ECMAScript's loose rules. Numbers are read
 * in layers: anyToNumber() settles the kinds with a fixed answer, jsValueToNumber() takes binary
 * and octal prefixes, jsNumberCoerce() takes blank text, Infinity and hex, and coerceDecimal()
 * reads the rest strictly to its last character. A text that is no number gives NaN, while the
 * date-time parser returns nothing on failure. That parser checks each field itself and applies
 * the device's offset when the text names no zone. The functions share no state, so calls need no
 * order.
 */
#include "grafana_compat/display/jscoerce.h"

#include "grafana_compat/formats/jsnumber.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

constexpr double coerceNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double coerceInf = std::numeric_limits<double>::infinity();

// Folds ASCII letters only, so no other script's letter can pass for a prefix or a hex digit.
char16_t coerceLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
bool coerceIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int coerceHexValue(char16_t c)
{
    if (coerceIsDigit(c))
        return c - u'0';
    c = coerceLower(c);
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// "0" + the prefix letter, then at least one digit below `radix`.
bool coercePrefixed(QStringView text, char16_t letter, int radix)
{
    // A bare "0b" fails here and goes on to the decimal reader, which stops at the letter and
    // gives NaN.
    if (text.size() < 3 || text[0] != u'0' || coerceLower(text[1].unicode()) != letter)
        return false;
    for (qsizetype i = 2; i < text.size(); ++i) {
        const int v = coerceHexValue(text[i].unicode());
        if (v < 0 || v >= radix)
            return false;
    }
    return true;
}

// Digits of a power-of-two radix to the nearest double (ties to even), so
// that texts beyond 2^53 round as ECMAScript rounds them; huge ones give Infinity.
double coercePowerOfTwoDigits(QStringView digits, int bitsPerDigit)
{
    // Expects digits that coercePrefixed() has already accepted; the -1 of an invalid one would be
    // written as set bits.
    std::string bits;
    bits.reserve(static_cast<std::size_t>(digits.size() * bitsPerDigit));
    for (const QChar c : digits) {
        const int v = coerceHexValue(c.unicode());
        for (int b = bitsPerDigit - 1; b >= 0; --b)
            bits.push_back(((v >> b) & 1) ? '1' : '0');
    }
    // Leading zeros must go first, so that the 53 bits kept below are all significant. Digits that
    // are all zero have no set bit and give 0.
    const std::size_t first = bits.find('1');
    if (first == std::string::npos)
        return 0.0;
    const std::string_view significant = std::string_view(bits).substr(first);
    const std::size_t length = significant.size();
    // Finite doubles stay below 2^1024, so this many significant bits surely overflow. Lengths
    // from 1025 to 1100 reach Infinity through ldexp.
    if (length > 1100)
        return coerceInf;
    std::uint64_t mantissa = 0;
    const std::size_t kept = std::min<std::size_t>(length, 53);
    for (std::size_t i = 0; i < kept; ++i)
        mantissa = (mantissa << 1) | (significant[i] == '1' ? 1u : 0u);
    if (length > 53) {
        // The first dropped bit is the half, and any set bit after it tips the value over. 2^53+1
        // is an exact tie on an even mantissa and rounds down to 2^53; 2^53+3 is a tie on an odd
        // one and rounds up to 2^53+4.
        const bool half = significant[53] == '1';
        const bool sticky = significant.find('1', 54) != std::string_view::npos;
        if (half && (sticky || (mantissa & 1u)))
            ++mantissa; // may reach 2^53, which ldexp handles exactly
    }
    return std::ldexp(static_cast<double>(mantissa), static_cast<int>(length - kept));
}

// StrDecimalLiteral of ECMAScript: [+-] (digits [. digits] | . digits) [e [+-] digits].
double coerceDecimal(QStringView text)
{
    // The leading sign stays out of this copy because std::from_chars rejects a "+". It is applied
    // at the end, and "-0" keeps its negative zero.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int intDigits = 0;
    int fracDigits = 0;
    int leadingZeros = 0; // zeros before the first nonzero digit
    bool seenNonZero = false;
    // Tells overflow from underflow at the end, as std::from_chars reports both with the same
    // error. "120" gives 3, "0.5" gives 0 and "0.005" gives -2.
    int firstNonZeroPosition = 0; // decimal exponent of the first nonzero digit + 1
    for (; i < text.size() && coerceIsDigit(text[i].unicode()); ++i, ++intDigits) {
        ascii.push_back(char(text[i].unicode()));
        if (!seenNonZero && text[i] != u'0') {
            seenNonZero = true;
            firstNonZeroPosition = 0;
        }
        if (seenNonZero)
            ++firstNonZeroPosition;
    }
    if (i < text.size() && text[i] == u'.') {
        ascii.push_back('.');
        ++i;
        for (; i < text.size() && coerceIsDigit(text[i].unicode()); ++i, ++fracDigits) {
            ascii.push_back(char(text[i].unicode()));
            if (!seenNonZero) {
                if (text[i] != u'0') {
                    seenNonZero = true;
                    firstNonZeroPosition = -leadingZeros;
                } else {
                    ++leadingZeros;
                }
            }
        }
    }
    // Rejects a text without a digit before the exponent, such as "e5" or a lone sign.
    if (intDigits == 0 && fracDigits == 0)
        return coerceNaN;
    long long exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ascii.push_back('e');
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ascii.push_back(char(text[i].unicode()));
            ++i;
        }
        const qsizetype expStart = i;
        for (; i < text.size() && coerceIsDigit(text[i].unicode()); ++i) {
            ascii.push_back(char(text[i].unicode()));
            // The cap holds the value to 999999 at most, so a long run of digits cannot overflow
            // it; the copy still receives every digit.
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        if (i == expStart)
            return coerceNaN;
        if (expNegative)
            exponent = -exponent;
    }
    // Unread characters reject the whole text: "12px" is NaN, not 12.
    if (i != text.size())
        return coerceNaN;
    // Zero is settled before the conversion, whatever its exponent, so the range test below can
    // count on a nonzero digit.
    if (!seenNonZero)
        return negative ? -0.0 : 0.0;
    double value = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // "1e400" gives 1 + 400, above zero, hence Infinity; "1e-400" gives 1 - 400 = -399, hence 0.
    if (res.ec == std::errc::result_out_of_range)
        value = firstNonZeroPosition + exponent > 0 ? coerceInf : 0.0;
    else if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size())
        return coerceNaN;
    return negative ? -value : value;
}

// Reads exactly `count` digits at `pos` into `out`.
bool isoDigits(QStringView text, qsizetype &pos, int count, int &out)
{
    if (pos + count > text.size())
        return false;
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const char16_t c = text[pos + k].unicode();
        if (!coerceIsDigit(c))
            return false;
        v = v * 10 + (c - u'0');
    }
    // Both results are written only after all digits have been read, so a failed call leaves the
    // caller's position and value as they were.
    pos += count;
    out = v;
    return true;
}

qint64 isoLocalToUtcMs(qint64 wallMs)
{
    // The local offset at the wall time read as UTC, then again at the
    // result: right across the year but within an hour of a zone change,
    // and defined inside a daylight-saving gap too.
    const auto offsetAt = [](qint64 ms) {
        return static_cast<qint64>(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc()) * 1000;
    };
    const qint64 first = wallMs - offsetAt(wallMs);
    // The second pass matters near a change. Where UTC+1 becomes UTC+2 at 01:00 UTC, the wall time
    // 01:30 first gets +2 and lands on 23:30 the day before; the offset there is +1, which gives
    // the right 00:30 UTC.
    return wallMs - offsetAt(first);
}

} // namespace

bool isJsWhiteSpace(char16_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

QStringView jsTrimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isJsWhiteSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isJsWhiteSpace(text[end - 1].unicode()))
        --end;
    // The result is a view into the caller's text and is valid only as long as that text is. A
    // text of blanks gives an empty view.
    return text.sliced(begin, end - begin);
}

bool reIsBinary(QStringView text) { return coercePrefixed(text, u'b', 2); }
bool reIsOctal(QStringView text) { return coercePrefixed(text, u'o', 8); }

bool reIsBadHex(QStringView text)
{
    // The sign is required, so "0x1F" does not match and is left for jsNumberCoerce() to read.
    return text.size() >= 4 && (text[0] == u'-' || text[0] == u'+') && coercePrefixed(text.sliced(1), u'x', 16);
}

double anyToNumber(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool() ? 1.0 : 0.0;
    // These must be caught before jsValueToNumber(), which would read null as the empty text and
    // so as 0, and the list [5] as 5.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
    case QJsonValue::Array:
        return coerceNaN;
    case QJsonValue::String:
        // Only a text of length zero is NaN; one blank passes on, is trimmed and gives 0.
        if (value.toString().isEmpty())
            return coerceNaN;
        return jsValueToNumber(value);
    // An object's text is "[object Object]", which has no leading digit, so the result is NaN.
    case QJsonValue::Object:
        return jsValueToNumber(value);
    }
    return coerceNaN;
}

double jsValueToNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble(); // its text reads back to itself
    // A boolean passed here directly becomes the text "true" or "false" and so NaN; the 1 and 0
    // come from anyToNumber().
    if (!value.isString())
        return jsNumberCoerce(jsValueToString(value));
    const QString text = value.toString();
    const QStringView trimmed = jsTrimmed(text);
    // The prefix is cut off and each digit gives one bit here, three for octal: "0b101" is 5 and
    // "0o17" is 15.
    if (reIsBinary(trimmed))
        return coercePowerOfTwoDigits(trimmed.sliced(2), 1);
    if (reIsOctal(trimmed))
        return coercePowerOfTwoDigits(trimmed.sliced(2), 3);
    // Must come before jsNumberCoerce(), which accepts a sign on hex and would read "-0x1F" as
    // -31.
    if (reIsBadHex(trimmed))
        return coerceNaN;
    return jsNumberCoerce(trimmed);
}

double jsNumberCoerce(QStringView text)
{
    text = jsTrimmed(text);
    if (text.isEmpty())
        return 0.0;
    // The case must match: "infinity" goes on to the decimal reader and gives NaN.
    if (text == u"Infinity" || text == u"+Infinity")
        return coerceInf;
    if (text == u"-Infinity")
        return -coerceInf;
    const qsizetype sign = (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    if (text.size() >= sign + 2 && text[sign] == u'0' && coerceLower(text[sign + 1].unicode()) == u'x') {
        const QStringView digits = text.sliced(sign + 2);
        if (digits.isEmpty())
            return coerceNaN;
        std::uint64_t v = 0;
        for (const QChar c : digits) {
            const int d = coerceHexValue(c.unicode());
            // Tested before the shift, so that one more digit cannot pass 2^63-1.
            // "0x7FFFFFFFFFFFFFFF" is still read, while "0x8000000000000000" is NaN.
            if (d < 0 || v > (std::uint64_t(std::numeric_limits<qint64>::max()) >> 4))
                return coerceNaN;
            v = (v << 4) | std::uint64_t(d);
        }
        if (v > std::uint64_t(std::numeric_limits<qint64>::max()))
            return coerceNaN;
        const double d = static_cast<double>(v);
        return text[0] == u'-' ? -d : d;
    }
    return coerceDecimal(normaliseJsNumeric(text));
}

QString normaliseJsNumeric(QStringView text)
{
    QString s = text.toString();
    // The trailing dot goes first, so that a lone "." becomes empty and ends as NaN. With the zero
    // put in front first it would turn into "0." and read as 0.
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s.startsWith(u'.'))
        s.prepend(u'0');
    else if (s.startsWith(u"-."))
        s.insert(1, u'0');
    else if (s.startsWith(u"+."))
        s.replace(0, 1, u"0"_s);
    return s;
}

QString jsValueToString(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Double:
        return jsNumberToString(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QString out;
        const QJsonArray list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                out += u',';
            // Nested lists lose their brackets and null leaves an empty place: [1,[2,null]] gives
            // "1,2,".
            out += jsValueToString(list.at(i));
        }
        return out;
    }
    case QJsonValue::Object:
        return u"[object Object]"_s;
    }
    return {};
}

double epochSeconds(const QJsonValue &cell)
{
    if (cell.isDouble())
        return cell.toDouble() / 1000.0;
    // A text is read only as a date, so "1500" gives NaN although the number 1500 gives 1.5.
    if (cell.isString()) {
        const QString text = cell.toString();
        if (const auto ms = parseIsoDateTimeMs(text))
            return static_cast<double>(*ms) / 1000.0;
    }
    return coerceNaN;
}

std::optional<qint64> parseIsoDateTimeMs(QStringView text)
{
    qsizetype pos = 0;
    // Year: four to six digits, optionally signed.
    bool yearNegative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        yearNegative = text[pos] == u'-';
        ++pos;
    }
    const qsizetype yearStart = pos;
    // Ten digits are the longest run that can be valid: a six-digit year with month and day in the
    // basic form.
    while (pos < text.size() && coerceIsDigit(text[pos].unicode()) && pos - yearStart < 10)
        ++pos;
    // In the basic form "YYYYMMDD" the year is what precedes the last four digits.
    qsizetype yearDigits = pos - yearStart;
    const bool extended = pos < text.size() && text[pos] == u'-';
    // "20240315" is a run of eight digits, which leaves four for the year. "202403" leaves two and
    // is rejected below.
    if (!extended)
        yearDigits -= 4;
    if (yearDigits < 4 || yearDigits > 6)
        return std::nullopt;
    // Goes back to the first digit, now that the year's width is known, and reads the fields in
    // order.
    pos = yearStart;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!isoDigits(text, pos, int(yearDigits), year))
        return std::nullopt;
    if (extended)
        ++pos;
    if (!isoDigits(text, pos, 2, month))
        return std::nullopt;
    // The two forms cannot be mixed: "2024-0315" fails here for want of its second hyphen.
    if (extended && (pos >= text.size() || text[pos++] != u'-'))
        return std::nullopt;
    if (!isoDigits(text, pos, 2, day))
        return std::nullopt;
    // The sign is applied before the shift to QDate's numbering, so "-0001" is -1 here and -2
    // there, the year 2 BC.
    if (yearNegative)
        year = -year;
    // QDate has no year 0: ISO year 0 is 1 BC.
    const QDate date(year <= 0 ? year - 1 : year, month, day);
    if (!date.isValid() || date.month() != month || date.day() != day)
        return std::nullopt;

    int hour = 0;
    int minute = 0;
    int second = 0;
    int millis = 0;
    // Empty means that the text named no zone, which is not the same as the 0 that "Z" sets; the
    // last step chooses by it.
    std::optional<int> offsetSeconds;
    if (pos < text.size()) {
        const char16_t sep = text[pos].unicode();
        if (sep != u'T' && sep != u't' && sep != u' ')
            return std::nullopt;
        ++pos;
        if (!isoDigits(text, pos, 2, hour))
            return std::nullopt;
        // Works on a copy of the position and commits it only on success, so a missing field
        // leaves its colon unread. This lets "12+02" go from the hour straight to the offset,
        // while "12:" fails the length check at the end.
        const auto nextField = [&](int &field) {
            qsizetype p = pos;
            if (p < text.size() && text[p] == u':')
                ++p;
            if (!isoDigits(text, p, 2, field))
                return false;
            pos = p;
            return true;
        };
        // A fraction may follow seconds only; in "12:30.5" the dot stays unread and the text is
        // rejected.
        if (nextField(minute) && nextField(second) && pos < text.size()
            && (text[pos] == u'.' || text[pos] == u',')) {
            ++pos;
            const qsizetype fracStart = pos;
            while (pos < text.size() && coerceIsDigit(text[pos].unicode())) {
                // Digits after the third are passed over, so .1239 is cut to 123 ms and never
                // rounded up.
                if (pos - fracStart < 3)
                    millis = millis * 10 + (text[pos].unicode() - u'0');
                ++pos;
            }
            if (pos == fracStart)
                return std::nullopt;
            // Pads a short fraction to milliseconds: ".5" is read as 5 and becomes 500.
            for (qsizetype k = pos - fracStart; k < 3; ++k)
                millis *= 10;
        }
        if (pos < text.size() && text[pos] == u' ')
            ++pos;
        if (pos < text.size()) {
            const char16_t z = text[pos].unicode();
            if (z == u'Z' || z == u'z') {
                ++pos;
                offsetSeconds = 0;
            } else if (z == u'+' || z == u'-') {
                ++pos;
                int oh = 0;
                int om = 0;
                if (!isoDigits(text, pos, 2, oh))
                    return std::nullopt;
                qsizetype p = pos;
                if (p < text.size() && text[p] == u':')
                    ++p;
                // The position moves past the colon only together with two minute digits, so "+02"
                // is complete but "+02:" leaves its colon unread and fails below.
                if (p < text.size()) {
                    if (!isoDigits(text, p, 2, om))
                        return std::nullopt;
                    pos = p;
                }
                if (oh > 23 || om > 59)
                    return std::nullopt;
                offsetSeconds = (oh * 3600 + om * 60) * (z == u'-' ? -1 : 1);
            }
        }
        if (pos != text.size() || hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }

    constexpr qint64 unixEpochJulianDay = 2440588;
    // Counts days from 1970-01-01 and adds the time of day: 1970-01-02 00:00:01.5 is 86400000 +
    // 1000 + 500 = 86401500.
    const qint64 wallMs = (date.toJulianDay() - unixEpochJulianDay) * 86400000LL
        + ((hour * 60LL + minute) * 60 + second) * 1000 + millis;
    // A zone ahead of UTC reaches the same wall time earlier, hence the minus: 12:00 at +02:00 is
    // 10:00 UTC.
    if (offsetSeconds)
        return wallMs - *offsetSeconds * 1000LL;
    return isoLocalToUtcMs(wallMs);
}

bool isBooleanUnit(QStringView unit) { return unit.startsWith(u"bool"); }

} // namespace korvo
