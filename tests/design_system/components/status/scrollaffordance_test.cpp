/*
 * Tests which ends of a scrolling strip have hidden content, and the fade and scrollbar that show
 * it. Plain functions turn an offset and a range into before and after flags, and those flags with
 * a length into gradient stops. The QML tests move a real Flickable by setting its properties and
 * read the resulting state.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/status/scrollaffordancestate.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

TEST(ScrollEdges, FollowTheOffsetWithHalfAPixelOfTolerance)
{
    struct Row
    {
        double pixels;
        double max;
        bool before;
        bool after;
    };
    // At 399.6 of 400 only 0.4 pixels remain, less than the tolerance, so the strip counts as
    // being at its end; 0.4 from the start works the same way. Overscroll reports only the side
    // that still has content.
    const Row rows[] = {
        {0, 400, false, true},    {200, 400, true, true}, {400, 400, true, false},
        {399.6, 400, true, false}, {0.4, 400, false, true}, {0, 0, false, false},
        {-20, 400, false, true},   {420, 400, true, false}, // overscroll
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pixels);
        // The fields are the axis, the offset, and the lowest and highest offsets.
        const ScrollEdges edges = scrollEdgesFor({Qt::Horizontal, row.pixels, 0, row.max});
        EXPECT_EQ(edges.moreBefore, row.before);
        EXPECT_EQ(edges.moreAfter, row.after);
    }
}

TEST(ScrollEdges, FadeCoversSixteenPixelsAndAtMostHalfTheStrip)
{
    // The fraction is 16 divided by the length: 16 / 64 is 0.25. At a length of 20 it would be
    // 0.8, so it is held at 0.5, which keeps the fades of the two ends from overlapping. Lengths
    // of zero or less give 0 and avoid the division.
    EXPECT_DOUBLE_EQ(scrollFadeFraction(100), 0.16);
    EXPECT_DOUBLE_EQ(scrollFadeFraction(64), 0.25);
    EXPECT_DOUBLE_EQ(scrollFadeFraction(32), 0.5);
    EXPECT_DOUBLE_EQ(scrollFadeFraction(20), 0.5);
    EXPECT_DOUBLE_EQ(scrollFadeFraction(0), 0.0);
    EXPECT_DOUBLE_EQ(scrollFadeFraction(-3), 0.0);

    // Only the start fades here, yet both inner stops are placed, at 0.16 and 1 - 0.16 = 0.84. The
    // end stays opaque through its alpha, not by leaving out a stop.
    const auto stops = scrollFadeStops(100, {true, false});
    EXPECT_DOUBLE_EQ(stops[0].position, 0);
    EXPECT_DOUBLE_EQ(stops[0].alpha, 0);
    EXPECT_DOUBLE_EQ(stops[1].position, 0.16);
    EXPECT_DOUBLE_EQ(stops[2].position, 0.84);
    EXPECT_DOUBLE_EQ(stops[3].alpha, 1);
}

// The placeholder is the content width. The viewport is 100 wide, so a content width of 500 gives
// offsets from 0 to 400.
const char *const kStrip = R"(
import QtQuick
import Korvo.DesignSystem
Item {
    width: 100
    height: 40
    KorvoScrollAffordance {
        objectName: "affordance"
        anchors.fill: parent
        scrollbar: true
        scrollbarGutter: true
        flickable: Flickable {
            objectName: "strip"
            contentWidth: %1
            contentHeight: 35
            flickableDirection: Flickable.HorizontalFlick
            Flickable {
                objectName: "nested"
                width: 100
                height: 35
                contentWidth: 400
                flickableDirection: Flickable.HorizontalFlick
            }
        }
    }
}
)";

struct Strip
{
    Strip(korvo::testing::QmlFixture &f, int contentWidth)
    {
        root = f.create(QString::fromUtf8(kStrip).arg(contentWidth));
        affordance = root->findChild<QQuickItem *>(u"affordance"_s);
        strip = root->findChild<QQuickItem *>(u"strip"_s);
        nested = root->findChild<QQuickItem *>(u"nested"_s);
        // Found by type, as no object name is given for it. A failed lookup leaves null, which the
        // tests assert against.
        state = root->findChild<ScrollAffordanceState *>();
    }
    QQuickItem *root = nullptr;
    QQuickItem *affordance = nullptr;
    QQuickItem *strip = nullptr;
    QQuickItem *nested = nullptr;
    ScrollAffordanceState *state = nullptr;
};

TEST(KorvoScrollAffordance, FadesTheEdgesThatHaveMoreContent)
{
    korvo::testing::QmlFixture f;
    Strip s(f, 500);
    ASSERT_TRUE(s.state && s.strip && s.nested);
    EXPECT_FALSE(s.state->moreBefore());
    EXPECT_TRUE(s.state->moreAfter());
    EXPECT_DOUBLE_EQ(s.state->fadeFraction(), 0.16);

    QSignalSpy edges(s.state, &ScrollAffordanceState::edgesChanged);
    // Only the before flag flips here, which accounts for the single signal counted below.
    s.strip->setProperty("contentX", 200);
    EXPECT_TRUE(s.state->moreBefore());
    EXPECT_TRUE(s.state->moreAfter());
    s.strip->setProperty("contentX", 250); // no flag flips: no update
    EXPECT_EQ(edges.count(), 1);
    // 0.3 pixels from the end is within the tolerance, so the after flag clears. Alpha 0 marks the
    // faded edge and 1 the opaque one.
    s.strip->setProperty("contentX", 399.7);
    EXPECT_TRUE(s.state->moreBefore());
    EXPECT_FALSE(s.state->moreAfter());
    EXPECT_EQ(s.state->startAlpha(), 0.0);
    EXPECT_EQ(s.state->endAlpha(), 1.0);

    // Scrolling a list nested in the strip changes nothing.
    const int before = static_cast<int>(edges.count());
    // The nested list is a Flickable too, but the state must follow only the one handed to the
    // affordance.
    s.nested->setProperty("contentX", 150);
    EXPECT_EQ(edges.count(), before);
}

TEST(KorvoScrollAffordance, ContentThatFitsNeverFadesUntilItGrows)
{
    korvo::testing::QmlFixture f;
    Strip s(f, 80);
    ASSERT_TRUE(s.state);
    EXPECT_FALSE(s.state->masked());
    s.root->setWidth(300);
    EXPECT_FALSE(s.state->masked());
    // Content growing without a scroll still reports its new extent.
    s.strip->setProperty("contentWidth", 900);
    // 900 of content in a 300 wide viewport leaves 600 to scroll, while the offset is still 0.
    EXPECT_TRUE(s.state->moreAfter());
}

TEST(KorvoScrollAffordance, TheScrollbarShowsBeforeScrollingInItsGutter)
{
    korvo::testing::QmlFixture f;
    Strip s(f, 500);
    ASSERT_TRUE(s.affordance && s.strip);
    EXPECT_EQ(s.strip->height(), 35.0); // 5 short of the bottom, where the thumb runs
    EXPECT_EQ(s.strip->width(), 100.0);
    QQuickItem *bar = nullptr;
    for (QQuickItem *child : s.affordance->childItems()) {
        // QQuickScrollBar is a private Qt class, so it is matched by name instead of with a cast.
        if (child->inherits("QQuickScrollBar")) {
            bar = child;
        }
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->height(), 3.0);
    // The strip ends at 35 and the box at 40: a 3 pixel bar at 37 touches the bottom and leaves a
    // gap of 2.
    EXPECT_EQ(bar->y(), 37.0);
    auto *thumb = bar->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->isVisible());
    // The size is the visible share of the content, 100 / 500.
    EXPECT_NEAR(bar->property("size").toDouble(), 0.2, 1e-6);
}

} // namespace
