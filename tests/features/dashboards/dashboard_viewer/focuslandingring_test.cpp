// The focus landing ring: its fade, its look in each appearance, taps
// reaching the panel under it, the animations-off hold, and a ring whose
// panel goes early.
#include "features/dashboard_viewer/ui/focuslandingring.h"

#include "design_system/tokens/appearancemode.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The ring sits at a fixed place and size so the test can compare its layer with exact scene
// numbers. The panel inside fills the ring and counts its taps on the root item, where a test
// reads them through the taps property.
constexpr auto ringTestDocument = R"qml(
import QtQuick
import Korvo.DashboardViewer

Item {
    property int taps: 0
    FocusLandingRing {
        objectName: "ring"
        x: 20; y: 20; width: 300; height: 160
        Rectangle {
            anchors.fill: parent
            color: "#334455"
            MouseArea { anchors.fill: parent; onClicked: taps += 1 }
        }
    }
}
)qml";

// Returns -1 when the layer is gone. That lies outside the 0 to 1 range, so an absent layer cannot
// pass for one that has faded to 0.
double ringTestOpacity(const korvo::testing::QmlFixture &qml)
{
    QQuickItem *layer = qml.item(u"focus-landing-ring"_s);
    return layer ? layer->opacity() : -1;
}

} // namespace

TEST(FocusLandingRingTest, OpacitySwellsTwiceWhileFading)
{
    const std::pair<double, double> cases[] = {{0, 1}, {0.25, 0.525}, {0.5, 0.5}, {1, 0}, {1.5, 0}};
    for (const auto &[t, opacity] : cases)
        EXPECT_NEAR(focusLandingRingOpacity(t), opacity, 1e-12) << t;
    // No progress value at all means full opacity, unlike a finished fade, which gives 0.
    EXPECT_EQ(focusLandingRingOpacity(std::nullopt), 1);
    // It dips below the line from 1 to 0 and swells back onto it.
    EXPECT_NEAR(focusLandingRingOpacity(0.125), 0.875 * 0.85, 1e-12);
    EXPECT_NEAR(focusLandingRingOpacity(0.75), 0.25 * 0.7, 1e-12);
}

TEST(FocusLandingRingTest, LookFollowsTheAppearance)
{
    using ds::AppearanceMode;
    const ds::FernloEffects &dark = ds::FernloEffects::forAppearance(AppearanceMode::dark);
    const FocusLandingRingLook look =
        FocusLandingRingLook::resolve(dark, ds::FernloElevation::forAppearance(AppearanceMode::dark));
    EXPECT_EQ(look.radius, 16);
    EXPECT_EQ(look.borderWidth, dark.focusBorder.width);
    EXPECT_EQ(look.borderColor, dark.focusBorder.color);
    // The next check dereferences the optional glow, so the test has to stop here if it is empty.
    ASSERT_TRUE(dark.selectionEmphasis.glow.has_value());
    EXPECT_EQ(look.shadows, dark.selectionEmphasis.glow->scaled(1.5).toBoxShadows());
    EXPECT_FALSE(look.shadows.isEmpty());

    const ds::FernloEffects &contrast = ds::FernloEffects::forAppearance(AppearanceMode::highContrast);
    // The empty shadow list is required only when the high-contrast tokens have no glow, so the
    // test holds whether or not they define one.
    if (!contrast.selectionEmphasis.glow) {
        EXPECT_TRUE(FocusLandingRingLook::resolve(contrast,
                                                  ds::FernloElevation::forAppearance(AppearanceMode::highContrast))
                        .shadows.isEmpty());
    }
}

TEST(FocusLandingRingTest, FadesOverTwoSecondsThenLeavesOnlyThePanel)
{
    // Declared before the fixture, so the stepped clock exists before the document loads and is
    // destroyed after it.
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture qml;
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    QQuickItem *root = qml.showSource(ringTestDocument, QSize(400, 240));
    ASSERT_NE(root, nullptr);
    clock.advance(0);
    EXPECT_DOUBLE_EQ(ringTestOpacity(qml), 1);
    QQuickItem *layer = qml.item(u"focus-landing-ring"_s);
    ASSERT_NE(layer, nullptr);
    // The ring's layer covers exactly the rectangle given in the document, so the outline takes no
    // room from the panel.
    EXPECT_EQ(layer->mapRectToScene(QRectF(0, 0, layer->width(), layer->height())), QRectF(20, 20, 300, 160));
    qml.picture(u"dashboard_grid"_s, u"focus-landing-ring"_s);

    // Taps reach the panel under the ring.
    qml.click(layer);
    EXPECT_EQ(root->property("taps").toInt(), 1);

    // Of the 2000 ms, 500 is t = 0.25, hence 0.525. The next 500 reach t = 0.5, and the last 1000
    // end the fade.
    clock.advance(500);
    EXPECT_NEAR(ringTestOpacity(qml), 0.525, 1e-3);
    clock.advance(500);
    EXPECT_NEAR(ringTestOpacity(qml), 0.5, 1e-3);
    clock.advance(1000);
    qml.settle();
    EXPECT_EQ(qml.item(u"focus-landing-ring"_s), nullptr);
    EXPECT_TRUE(qml.item(u"ring"_s)->property("done").toBool());
}

TEST(FocusLandingRingTest, WithAnimationsOffTheOutlineHoldsThenGoesAtOnce)
{
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture qml({.reduceMotion = true});
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    ASSERT_NE(qml.showSource(ringTestDocument, QSize(400, 240)), nullptr);
    clock.advance(0);
    // One millisecond short of the two seconds the outline is still at full opacity. The next step
    // of 1 ms removes it, with no partly faded state between.
    clock.advance(1999);
    EXPECT_DOUBLE_EQ(ringTestOpacity(qml), 1);
    clock.advance(1);
    qml.settle();
    EXPECT_EQ(qml.item(u"focus-landing-ring"_s), nullptr);
}

TEST(FocusLandingRingTest, ARingWhosePanelGoesEarlyDoesNothingFurther)
{
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture qml;
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    ASSERT_NE(qml.showSource(ringTestDocument, QSize(400, 240)), nullptr);
    // At 300 ms the fade is still under way when the document is cleared. The 2000 ms that follow
    // run past the moment it would have ended, so a callback still aimed at the ring would run
    // then.
    clock.advance(300);
    qml.clear();
    clock.advance(2000);
    qml.settle();
    EXPECT_EQ(qml.item(u"focus-landing-ring"_s), nullptr);
}
