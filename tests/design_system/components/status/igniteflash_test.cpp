/*
 * Tests a border that flashes around a child when a trigger goes from off to on, then fades away.
 * The border's shape and colour are checked as a plain function of progress. The item tests create
 * the QML with a chosen starting trigger, flip it from C++ and step the animation clock by hand
 * where timing matters.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/status/igniteflash.h"
#include "design_system/theme/fernlo.h"
#include "qml/steppedanimationdriver.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

const char *const kFlash = R"(
import QtQuick
import Korvo.DesignSystem
Item {
    IgniteFlash {
        objectName: "flash"
        borderRadius: 8
        trigger: %1
        Rectangle { objectName: "child"; implicitWidth: 120; implicitHeight: 40; color: "grey" }
    }
}
)";

// The trigger is written into the QML text, so it is a starting value and not a later change. The
// result is null if the load fails or no flash is found, so callers assert on it first.
IgniteFlashItem *makeFlash(korvo::testing::QmlFixture &f, bool trigger)
{
    QQuickItem *root = f.create(QString::fromUtf8(kFlash).arg(trigger ? u"true"_s : u"false"_s));
    return root ? root->findChild<IgniteFlashItem *>(u"flash"_s) : nullptr;
}

TEST(IgniteFlashBorder, FadesFromOpaqueToNothingInsideTheBox)
{
    const QColor critical(0xD6, 0x35, 0x28);
    const auto start = igniteFlashBorder({120, 40}, 8, critical, 0.0);
    ASSERT_TRUE(start);
    // A stroke is centred on its outline, so the rectangle is inset by half of the 2 pixel width:
    // 120 by 40 becomes 118 by 38 at (1, 1), and radius 8 becomes 7.
    EXPECT_EQ(start->rect, QRectF(1, 1, 118, 38));
    EXPECT_EQ(start->radius, 7.0);
    EXPECT_EQ(start->width, 2.0);
    EXPECT_EQ(start->color.alphaF(), 1.0f);
    EXPECT_EQ(start->color.rgb(), critical.rgb());
    EXPECT_NEAR(igniteFlashBorder({120, 40}, 8, critical, 0.5)->color.alphaF(), 0.5, 0.01);
    // At full progress there is no border at all, not a transparent one.
    EXPECT_FALSE(igniteFlashBorder({120, 40}, 8, critical, 1.0));
}

TEST(IgniteFlash, FlashesOnceOnARisingEdgeButNotAtCreation)
{
    // The flash runs on Qt's animation clock, which the test moves.
    korvo::testing::SteppedAnimationDriver animations;
    // Created after the driver and destroyed before it, so the stepped clock is in place for the
    // whole life of the items.
    korvo::testing::QmlFixture f;
    IgniteFlashItem *created = makeFlash(f, true);
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->flashing());

    IgniteFlashItem *flash = makeFlash(f, false);
    ASSERT_NE(flash, nullptr);
    QSignalSpy flashing(flash, &IgniteFlashItem::flashingChanged);
    flash->setTrigger(true);
    EXPECT_TRUE(flash->flashing());
    const auto border = flash->currentBorder();
    ASSERT_TRUE(border);
    EXPECT_GT(border->color.alphaF(), 0.5f);
    EXPECT_EQ(flash->duration(), 100);

    // The first step stops at 60 ms, inside the flash; the second reaches 120 ms, past its end.
    animations.advance(60);
    EXPECT_TRUE(flash->flashing());
    animations.advance(60); // over after its 100 ms
    // Two changes are one start and one end.
    ASSERT_EQ(flashing.count(), 2);
    EXPECT_FALSE(flash->flashing());
    EXPECT_FALSE(flash->currentBorder());

    // A trigger that stays on does not flash again; off and on again does.
    flash->setTrigger(true);
    EXPECT_FALSE(flash->flashing());
    flash->setTrigger(false);
    flash->setTrigger(true);
    EXPECT_TRUE(flash->flashing());
}

TEST(IgniteFlash, NeverFlashesInThePlainLookOrWithAnimationsDisabled)
{
    korvo::testing::QmlFixture f;
    IgniteFlashItem *flash = makeFlash(f, false);
    ASSERT_NE(flash, nullptr);
    Fernlo *theme = Fernlo::of(flash);
    ASSERT_NE(theme, nullptr);
    theme->setAppearance(AppearanceMode::highContrast);
    EXPECT_TRUE(flash->plain());
    flash->setTrigger(true);
    EXPECT_FALSE(flash->flashing());

    theme->setAppearance(AppearanceMode::dark);
    // The trigger is still on from above. Without this reset the next call would be no rising
    // edge, and the check would pass whatever the motion setting did.
    flash->setTrigger(false);
    f.motion->setReduceMotion(true);
    flash->setTrigger(true);
    EXPECT_FALSE(flash->flashing());
}

TEST(IgniteFlash, LaysOutLikeItsChildAndTakesNoInput)
{
    korvo::testing::QmlFixture f;
    IgniteFlashItem *flash = makeFlash(f, false);
    ASSERT_NE(flash, nullptr);
    auto *child = flash->findChild<QQuickItem *>(u"child"_s);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(flash->size(), QSizeF(120, 40));
    EXPECT_EQ(child->size(), QSizeF(120, 40));
    flash->setTrigger(true);
    EXPECT_EQ(child->size(), QSizeF(120, 40));
    // Whatever the item adds beside its child must not accept mouse presses, or it would take them
    // from the child beneath.
    for (QQuickItem *item : flash->childItems()) {
        if (item != child) {
            EXPECT_EQ(item->acceptedMouseButtons(), Qt::NoButton);
            EXPECT_GT(item->z() + 1, child->z()); // drawn over the child
        }
    }
}

} // namespace
