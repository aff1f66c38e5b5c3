/*
 * Checks the arithmetic behind a chart axis with tables of inputs and expected results. niceScale
 * turns values and optional bounds into outer ends and a step, or into nothing when no usable
 * range exists. niceNum rounds to 1, 2 or 5 times a power of ten, and decimalsForInterval gives
 * the number of digits for labels at a given step.
 */
#include "rendering/scale/nicescale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace korvo {
namespace {

const double nstInf = std::numeric_limits<double>::infinity();
const double nstNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NiceScaleTest, ScalesOverValuesAndBounds)
{
    // The expected steps agree with rounding a quarter of the range: 3 to 17 spans 14, 14 / 4 =
    // 3.5 rounds to 5, and the ends move out to multiples of 5, giving 0 and 20. A flat series is
    // widened first: 50 becomes 45 to 55, the step 2, the ends 44 and 56.
    const struct {
        std::vector<double> values;
        std::optional<double> min;
        std::optional<double> max;
        NiceScale expected;
    } cases[] = {
        {{3, 17}, {}, {}, {20, 0, 5}},
        {{50, 50, 50}, {}, {}, {56, 44, 2}},
        {{0.5}, {}, {}, {1.5, -0.5, 0.5}},
        {{0}, {}, {}, {1, -1, 0.5}},
        {{20, 30}, 0.0, 100.0, {100, 0, 20}},
        {{20, 30}, 100.0, 0.0, {30, 20, 2}},  // bounds the wrong way round are ignored
        {{20, 30}, 25.0, 25.0, {30, 20, 2}},  // and so are equal ones
        {{-7, -3}, {}, {}, {-3, -7, 1}},
        {{1e20, 3e20}, {}, {}, {3e20, 1e20, 5e19}},
        {{nstNaN, 3, nstInf, 17, -nstInf}, {}, {}, {20, 0, 5}},
        {{}, 0.0, 10.0, {10, 0, 2}},
        {{5}, 0.0, {}, {5, 0, 1}},             // one bound, the other end from the values
        {{5}, {}, 5.0, {5, 4.4, 0.2}},         // a flat series padded, the bound kept as its end
    };
    for (const auto &c : cases) {
        const auto scale = niceScale(c.values, c.min, c.max);
        // An empty result must end the test here, since the next lines dereference it.
        ASSERT_TRUE(scale.has_value()) << c.expected.min << ".." << c.expected.max;
        EXPECT_DOUBLE_EQ(scale->min, c.expected.min);
        EXPECT_DOUBLE_EQ(scale->max, c.expected.max);
        EXPECT_DOUBLE_EQ(scale->step, c.expected.step);
    }
}

TEST(NiceScaleTest, NoScaleWithoutAFiniteSideOrWhenTheEndsCross)
{
    EXPECT_FALSE(niceScale({}).has_value());
    const std::vector<double> notNumbers{nstNaN, nstInf, -nstInf};
    EXPECT_FALSE(niceScale(notNumbers).has_value());
    EXPECT_FALSE(niceScale(notNumbers, 0.0).has_value());
    EXPECT_FALSE(niceScale(notNumbers, std::nullopt, 10.0).has_value());
    // A min above every value leaves the lower end above the upper one.
    const std::vector<double> low{1, 2};
    EXPECT_FALSE(niceScale(low, 5.0).has_value());
}

TEST(NiceScaleTest, NiceNumbersAndLabelDecimals)
{
    const struct {
        double x;
        double nice;
    } nums[] = {{3.5, 5}, {1.5, 2}, {3, 5}, {7, 10}, {25, 20}, {0.015, 0.02}, {0.3, 0.2}, {1000, 1000},
                {0, 1}, {-4, 1}, {nstNaN, 1}, {nstInf, 1}};
    for (const auto &c : nums)
        EXPECT_DOUBLE_EQ(niceNum(c.x), c.nice) << c.x;

    // A step of 1e-9 is capped at six decimals, and a zero, negative or non-finite step gives
    // none.
    const struct {
        double step;
        int decimals;
    } steps[] = {{0.25, 1}, {0.02, 2}, {0.001, 3}, {1e-9, 6}, {1, 0}, {5, 0}, {0, 0}, {nstNaN, 0}, {-0.5, 0},
                 {nstInf, 0}, {0.5, 1}};
    for (const auto &c : steps)
        EXPECT_EQ(decimalsForInterval(c.step), c.decimals) << c.step;
}

} // namespace
} // namespace korvo
