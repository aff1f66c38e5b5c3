/*
 * Pins jsNumberToString on hand-picked values, among them both zeros, the non-finite values, the
 * smallest and largest doubles and the two switches to exponent form, and jsLog10 on two powers of
 * ten.
 */
#include "grafana_compat/formats/jsnumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvo {
namespace {

TEST(JsNumberTest, WritesNumbersAsEcmaScriptDoes)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"}, {-0.0, "0"}, {std::nan(""), "NaN"}, {inf, "Infinity"}, {-inf, "-Infinity"},
        {1.0, "1"}, {-42.0, "-42"}, {1.5, "1.5"}, {0.1 + 0.2, "0.30000000000000004"},
        {123456789012345680000.0, "123456789012345680000"}, {1e21, "1e+21"}, {1.5e21, "1.5e+21"},
        {0.000001, "0.000001"}, {1.5e-7, "1.5e-7"}, {1e-7, "1e-7"}, {-1.25e-10, "-1.25e-10"},
        {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"}, {100.0, "100"},
        {0.5, "0.5"}, {123.456, "123.456"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(jsNumberToString(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(JsNumberTest, DecimalLogarithmIsTheServicesQuotient)
{
    // ln(1000) / ln(10) in doubles falls just short of 3; std::log10 would give exactly 3 and lose
    // the expected rounding error.
    EXPECT_EQ(jsLog10(1000.0), 2.9999999999999996);
    EXPECT_EQ(jsLog10(100.0), 2.0);
}

} // namespace
} // namespace korvo
