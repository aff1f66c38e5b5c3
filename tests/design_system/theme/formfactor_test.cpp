/*
 * Checks which form factor a width falls into, on both sides of each boundary and for widths that
 * are no ordinary size.
 */
#include "design_system/theme/korvoformfactor.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvo::ds;

namespace {

TEST(FormFactorTest, Breakpoints)
{
    // A bound belongs to the wider class: 599.9 is compact, 600 medium. NaN compares false with
    // every bound and must still end in compact.
    const std::pair<double, KorvoFormFactor> cases[] = {
        {0, KorvoFormFactor::compact},
        {-1, KorvoFormFactor::compact},
        {599, KorvoFormFactor::compact},
        {599.9, KorvoFormFactor::compact},
        {600, KorvoFormFactor::medium},
        {1199, KorvoFormFactor::medium},
        {1199.9, KorvoFormFactor::medium},
        {1200, KorvoFormFactor::large},
        {3840, KorvoFormFactor::large},
        {std::numeric_limits<double>::infinity(), KorvoFormFactor::large},
        {std::numeric_limits<double>::quiet_NaN(), KorvoFormFactor::compact},
    };
    for (const auto &[width, expected] : cases)
        EXPECT_EQ(formFactorFor(width), expected) << width;
}

} // namespace
