/*
 * Checks how a menu panel is placed around its anchor and how large it may grow. Each case builds
 * a MenuLayout from an anchor and a padding, then asks it about an 800 x 600 window, so no window
 * or scene is needed.
 */
#include "design_system/components/buttons/menulayout.h"

#include <gtest/gtest.h>

using namespace korvo::ds;

namespace {

struct PlacementCase
{
    const char *name;
    QRectF anchor;
    QMarginsF padding;
    QSizeF panel;
    QPointF expected;
};

// An 800 x 600 overlay; the safe rectangle is (8, 8) to (792, 592) without padding.
const PlacementCase kPlacements[] = {
    {"fits below", {100, 100, 120, 40}, {}, {180, 200}, {100, 140}},
    {"fits below though more room above", {100, 300, 120, 40}, {}, {180, 200}, {100, 340}},
    {"too tall below, more room above", {100, 500, 120, 40}, {}, {180, 200}, {100, 300}},
    {"too tall for both, more room below", {100, 200, 120, 40}, {}, {180, 500}, {100, 240}},
    {"equal rooms stay below", {100, 280, 120, 40}, {}, {180, 400}, {100, 320}},
    {"near the right edge shifts left", {700, 100, 80, 40}, {}, {180, 200}, {612, 140}},
    {"right edge inside the padding too", {700, 100, 80, 40}, {0, 0, 20, 0}, {180, 200}, {592, 140}},
    {"left of the safe rectangle", {2, 100, 80, 40}, {}, {180, 200}, {8, 140}},
    {"wider than the window starts left", {300, 100, 80, 40}, {10, 0, 0, 0}, {900, 200}, {18, 140}},
};

TEST(MenuLayout, PlacesThePanelBelowOrAboveAndClampsIt)
{
    for (const PlacementCase &c : kPlacements) {
        SCOPED_TRACE(c.name);
        // Above or below is chosen first, then x is clamped. Near the right edge 792 - 180 gives x
        // 612, and 20 of right padding gives 592. An anchor at y 500 leaves 52 below, so a 200
        // panel ends at 500 and starts at 300.
        EXPECT_EQ(MenuLayout({c.anchor, c.padding}).position({800, 600}, c.panel), c.expected);
    }
}

TEST(MenuLayout, LimitsThePanelToTheLargerRoom)
{
    const MenuLayout below{{100, 100, 120, 40}, {0, 30, 0, 0}};
    EXPECT_EQ(below.safe({800, 600}), QRectF(QPointF(8, 38), QPointF(792, 592)));
    // 452 is the room from the anchor's bottom at 140 down to 592.
    EXPECT_EQ(below.maxPanelSize({800, 600}), QSizeF(784, 452));
    const MenuLayout above{{100, 500, 120, 40}, {}};
    EXPECT_EQ(above.maxPanelSize({800, 600}), QSizeF(784, 492));
    // A window smaller than the margins gives nothing rather than a negative size.
    EXPECT_EQ(MenuLayout({{0, 0, 4, 4}, {}}).maxPanelSize({10, 10}), QSizeF(0, 0));
}

} // namespace
