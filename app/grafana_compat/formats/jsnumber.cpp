/*
 * Writes doubles as ECMAScript text and computes the decimal logarithm from the natural one.
 * jsNumberToChars settles special values and whole numbers first, then takes the shortest digits
 * from std::to_chars and lays them out by the position of the decimal point. jsNumberToString
 * wraps it with a stack buffer. No state is kept between calls.
 */
#include "grafana_compat/formats/jsnumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace korvo {

namespace {

int writeLiteral(const char *text, char *out)
{
    const auto n = static_cast<int>(std::strlen(text));
    std::memcpy(out, text, static_cast<std::size_t>(n));
    return n;
}

} // namespace

int jsNumberToChars(double value, char *out)
{
    if (std::isnan(value))
        return writeLiteral("NaN", out);
    if (value == 0.0)
        return writeLiteral("0", out); // negative zero too
    char *p = out;
    if (value < 0) {
        *p++ = '-';
        value = -value;
    }
    // The sign is already in out, so the length counts it: "-Infinity".
    if (std::isinf(value))
        return static_cast<int>(p - out) + writeLiteral("Infinity", p);
    // Whole numbers below 2^53 are their integer digits.
    if (value < 9007199254740992.0 && std::trunc(value) == value)
        return static_cast<int>(std::to_chars(p, p + 20, static_cast<long long>(value)).ptr - out);

    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]xx.
    char sci[jsNumberBufferSize];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    // A double needs at most 17 shortest round-trip digits.
    char digits[20];
    int k = 0;
    const char *s = sci;
    for (; s < res.ptr && *s != 'e'; ++s) {
        if (*s != '.')
            digits[k++] = *s;
    }
    int exponent = 0;
    // std::from_chars rejects a leading plus but reads a minus, so only the plus is skipped.
    std::from_chars(s + (s[1] == '+' ? 2 : 1), res.ptr, exponent);
    const int n = exponent + 1; // the position of the decimal point after the first digit run

    if (k <= n && n <= 21) {
        std::memcpy(p, digits, static_cast<std::size_t>(k));
        p += k;
        for (int i = k; i < n; ++i)
            *p++ = '0';
    } else if (0 < n && n <= 21) {
        // 12.5 has the digits "125" and n = 2, giving "12", the point and "5".
        std::memcpy(p, digits, static_cast<std::size_t>(n));
        p += n;
        *p++ = '.';
        std::memcpy(p, digits + n, static_cast<std::size_t>(k - n));
        p += k - n;
    } else if (-6 < n && n <= 0) {
        *p++ = '0';
        *p++ = '.';
        // 0.000001 has n = -5 and gets five zeros; 1e-7 has n = -6 and takes the exponent form.
        for (int i = 0; i < -n; ++i)
            *p++ = '0';
        std::memcpy(p, digits, static_cast<std::size_t>(k));
        p += k;
    } else {
        *p++ = digits[0];
        if (k > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, static_cast<std::size_t>(k - 1));
            p += k - 1;
        }
        *p++ = 'e';
        *p++ = n - 1 < 0 ? '-' : '+';
        p = std::to_chars(p, p + 8, std::abs(n - 1)).ptr;
    }
    return static_cast<int>(p - out);
}

QString jsNumberToString(double value)
{
    char buffer[jsNumberBufferSize];
    const int n = jsNumberToChars(value, buffer);
    return QString::fromLatin1(buffer, n);
}

double jsLog10(double value)
{
    return std::log(value) / 2.302585092994046;
}

} // namespace korvo
