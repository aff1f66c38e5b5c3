/*
 * Converts 100,000 pseudo-random doubles to text and checks each result in three ways: it equals
 * the QString form, it parses back to the same value, and it uses plain or exponent layout as the
 * value's decimal exponent demands. That exponent comes from std::to_chars, so the layout rule is
 * checked against the standard library and not against the converter itself.
 */
#include "grafana_compat/formats/jsnumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace korvo {
namespace {

// Random doubles of every magnitude from 1e-12 to past 1e21, negatives, zeros and
// whole numbers, the same on every run.
std::vector<double> jrtSample(std::size_t count)
{
    std::mt19937_64 random(20240102);
    std::uniform_real_distribution<double> exponent(-12.0, 22.0);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> kind(0, 9);
    // Doubles hold each integer up to 2^53 exactly, so the later cast loses nothing.
    std::uniform_int_distribution<std::int64_t> whole(-(std::int64_t(1) << 53), std::int64_t(1) << 53);
    std::vector<double> values;
    values.reserve(count);
    while (values.size() < count) {
        switch (kind(random)) {
        case 0:
            values.push_back(values.size() % 2 ? 0.0 : -0.0);
            break;
        case 1:
        case 2:
            values.push_back(static_cast<double>(whole(random)));
            break;
        default: {
            // The floored exponent runs from -12 to 21 and the mantissa stays below 10, so values
            // fall on both sides of the two layout limits, 1e-6 and 1e21.
            const double value = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
            values.push_back(random() % 2 ? -value : value);
        }
        }
    }
    return values;
}

// The decimal exponent of the shortest scientific form of a non-zero value.
int jrtDecimalExponent(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    // to_chars writes no terminating zero, so the text is bounded by the returned end.
    const std::string text(buffer, end);
    return std::stoi(text.substr(text.find('e') + 1));
}

TEST(JsNumberRoundTripTest, RandomValuesReadBackAndFollowTheLayoutRule)
{
    int failures = 0;
    for (const double value : jrtSample(100'000)) {
        char text[jsNumberBufferSize];
        const int length = jsNumberToChars(value, text);
        ASSERT_EQ(jsNumberToString(value), QString::fromLatin1(text, length));

        double back = 0;
        const auto [end, error] = std::from_chars(text, text + length, back);
        const bool readsBack = error == std::errc() && end == text + length && back == value;

        const std::string written(text, length);
        const bool exponentForm = written.find('e') != std::string::npos;
        // Zero is excluded first, as it has no decimal exponent. 1e-7 gives -7 and needs the
        // exponent form, 1e-6 gives -6 and does not.
        const bool wantExponent = value != 0 && (jrtDecimalExponent(value) < -6 || jrtDecimalExponent(value) > 20);
        const bool integral = std::fabs(value) < 1e21 && std::trunc(value) == value;
        const bool layoutOk = exponentForm == wantExponent
            && (!integral || written.find('.') == std::string::npos)
            && (!exponentForm || written.find(wantExponent && jrtDecimalExponent(value) > 0 ? "e+" : "e-") != std::string::npos);

        if (!readsBack || !layoutOk) {
            ADD_FAILURE() << "value " << value << " written " << written;
            if (++failures > 10)
                return;
        }
    }
}

} // namespace
} // namespace korvo
