/*
 * Gives DisplayValue its equality, hash and debug text. Equality and hash must stay in step:
 * numbers that compare equal, NaN with NaN and -0 with 0 included, have to hash alike, or hash
 * containers would fail to find stored values. A new field that counts for equality therefore
 * belongs in both, and in toString as well.
 */
#include "core/device/displayvalue.h"

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

bool sameNumber(double a, double b)
{
    // NaN is unequal to itself under ==, so it needs its own test; -0 and 0 are already equal.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameNumber(const std::optional<double> &a, const std::optional<double> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are set or both absent by now, so testing one is enough before reading the two.
    return !a || sameNumber(*a, *b);
}

// Equal numbers hash alike: every NaN as one, -0 as 0.
size_t hashNumber(double number, size_t seed)
{
    if (std::isnan(number))
        return ::qHash(quint64(0x7ff8000000000000ULL), seed);
    return ::qHash(number == 0.0 ? 0.0 : number, seed);
}

size_t hashOptional(const std::optional<QString> &text, size_t seed)
{
    return text ? ::qHash(*text, seed) : ::qHash(quint8(0x5a), seed);
}

// Shortest round-trip digits; NaN and the infinities by name.
QString numberText(double number)
{
    if (std::isnan(number))
        return u"NaN"_s;
    if (std::isinf(number))
        return number > 0 ? u"Infinity"_s : u"-Infinity"_s;
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer suffices and the error code can go unchecked. to_chars writes no terminator,
    // hence the explicit length.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

QString optionalText(const std::optional<QString> &text)
{
    return text ? *text : u"null"_s;
}

} // namespace

QString DisplayValue::toString() const
{
    return u"DisplayValue(text: "_s + text + u", numeric: "_s + numberText(numeric)
        + u", prefix: "_s + optionalText(prefix) + u", suffix: "_s + optionalText(suffix)
        + u", color: "_s + optionalText(color) + u", percent: "_s
        + (percent ? numberText(*percent) : u"null"_s) + u", title: "_s
        + optionalText(title) + u')';
}

bool operator==(const DisplayValue &a, const DisplayValue &b)
{
    return a.text == b.text && sameNumber(a.numeric, b.numeric) && a.prefix == b.prefix && a.suffix == b.suffix
        && a.color == b.color && sameNumber(a.percent, b.percent) && a.title == b.title;
}

size_t qHash(const DisplayValue &value, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, value.text);
    seed = combine(seed, hashNumber(value.numeric, 0));
    seed = combine(seed, hashOptional(value.prefix, 0));
    seed = combine(seed, hashOptional(value.suffix, 1));
    seed = combine(seed, hashOptional(value.color, 2));
    seed = combine(seed, value.percent ? hashNumber(*value.percent, 3) : size_t(0x3c));
    seed = combine(seed, hashOptional(value.title, 4));
    return seed;
}

} // namespace korvo
