// The padding of a screen's title row.
#include "routing/ui/screentitlemetrics.h"

#include <gtest/gtest.h>

using namespace korvo;

TEST(ScreenTitleMetrics, GutterByRowWidthAndBackArrowInset)
{
    const ds::FernloSpacing s;
    EXPECT_EQ(leadingInkInset(s), 4);
    EXPECT_EQ(screenTitleLeadingSlot(s), (ScreenTitleLeadingSlot{48, 40, 24, 8}));
    EXPECT_EQ(screenTitlePadding(s, 500, false, false), (ScreenTitlePadding{0, 16, 0, 8}));
    // With both flags set, the first value is the gutter less the 4 of leadingInkInset: 16 - 4 =
    // 12 here, 24 - 4 = 20 at width 800.
    EXPECT_EQ(screenTitlePadding(s, 500, true, true), (ScreenTitlePadding{12, 16, 16, 8}));
    EXPECT_EQ(screenTitlePadding(s, 800, true, true), (ScreenTitlePadding{20, 16, 24, 8}));
    EXPECT_EQ(screenTitlePadding(s, 1200, true, false), (ScreenTitlePadding{32, 16, 32, 8}));
    // Without the first flag the gutter stays 0; the second must not pull it to -4.
    EXPECT_EQ(screenTitlePadding(s, 1200, false, true), (ScreenTitlePadding{0, 16, 0, 8}));
}
