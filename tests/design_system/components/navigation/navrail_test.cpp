/*
 * Covers the navigation rail, the bottom bar and the rail's clock, first as pure measures and then
 * as live QML items. Rails come from one QML template with three destinations, of which the second
 * carries a badge. The tests look items up by object name, change properties or send keys, and
 * read the result back directly. Clock tests replace the time source and trigger the timer
 * themselves, so they do not wait for real minutes.
 */
#include "navtestsupport.h"
#include "qml/qmlfixture.h"

#include "design_system/components/navigation/navmetrics.h"
#include "design_system/components/navigation/railclockitem.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using korvo::ds::test::itemNamed;

namespace {

TEST(NavGeometry, RailAndBottomBarMeasures)
{
    EXPECT_EQ(railWidth(RailDensity::expanded), 220);
    EXPECT_EQ(railWidth(RailDensity::medium), 88);
    EXPECT_EQ(railItemHeight(RailDensity::expanded, 15), 48);
    // Icon 24, gap 4, label 12 and padding 16 add up to 56, which is exactly the minimum; with a
    // label of 30 the sum is 74.
    EXPECT_EQ(railItemHeight(RailDensity::medium, 12), 56); // the minimum holds
    EXPECT_EQ(railItemHeight(RailDensity::medium, 30), 24 + 4 + 30 + 16); // grows with the label
    // The bar is inset by 6 at the top and bottom, so 48 - 12 = 36 remain; the second argument is
    // its width.
    EXPECT_EQ(railSelectionBar(48, 3), QRectF(0, 6, 3, 36));
    EXPECT_EQ(railSelectionBar(48, 6), QRectF(0, 6, 6, 36));

    // The badge's top is 6 above the icon, its right edge 10 beyond it.
    EXPECT_EQ(badgeRect(QRectF(16, 12, 24, 24), QSizeF(18, 18)), QRectF(32, 6, 18, 18));
    // The text's width grows by 12, and the badge is no narrower than it is high: 6 + 12 = 18, and
    // 20 + 12 = 32.
    EXPECT_EQ(badgeSize(QSizeF(6, 13)), QSizeF(18, 18));
    EXPECT_EQ(badgeSize(QSizeF(20, 13)), QSizeF(32, 18));

    EXPECT_EQ(bottomNavHeight(0), 64);
    EXPECT_EQ(bottomNavHeight(20), 84);
    // Four items share 400, so each gets 100. The last argument is taken off the top, which leaves
    // 64 - 1 = 63. Index 4 of 4 is out of range and gives a null rectangle.
    EXPECT_EQ(bottomNavItemRect(0, 4, 400, 1), QRectF(0, 1, 100, 63));
    EXPECT_EQ(bottomNavItemRect(3, 4, 400, 1), QRectF(300, 1, 100, 63));
    EXPECT_TRUE(bottomNavItemRect(4, 4, 400, 1).isNull());
}

// The rail sits inside a plain Item because itemNamed searches below the root it is given and does
// not test the root itself. The badge is set once for the whole rail, and showsBadge decides which
// destination displays it.
const QString kRail = uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    width: 400; height: 600
    KorvoNavRail {
        objectName: "rail"
        height: 600
        density: %1
        selectedIndex: %2
        badge: KorvoNavigation.badge(7, true)
        items: [
            KorvoNavItem { label: "Overview"; icon: Icon.LayoutGrid },
            KorvoNavItem { label: "Alerts"; icon: Icon.Bell; showsBadge: true },
            KorvoNavItem { label: "Settings"; icon: Icon.Settings }
        ]
    }
}
)"_s;

QQuickItem *makeRail(korvo::testing::QmlFixture &f, const QString &density, int selected)
{
    test::useDesignFonts();
    // Density goes in first and the selected index second. If the scene could not be created,
    // itemNamed passes the null on.
    return itemNamed(f.create(kRail.arg(density).arg(selected)), u"rail"_s);
}

TEST(KorvoNavRail, DensityDecidesWidthLabelPlacementAndClock)
{
    struct Row
    {
        QString density;
        double width;
        bool labelBeside;
        bool clock;
    };
    const Row rows[] = {{u"RailDensity.RailDensity.expanded"_s, 220, true, true},
                        {u"RailDensity.RailDensity.medium"_s, 88, false, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.density.toStdString());
        korvo::testing::QmlFixture f;
        QQuickItem *rail = makeRail(f, r.density, 0);
        ASSERT_NE(rail, nullptr);
        EXPECT_EQ(rail->width(), r.width);
        QQuickItem *item = itemNamed(rail, u"korvo-nav-rail-item-0"_s);
        QQuickItem *label = itemNamed(item, u"korvo-nav-rail-label"_s);
        const double iconRight = 16 + 24;
        if (r.labelBeside) {
            EXPECT_EQ(item->height(), 48);
            // Icon inset 16, icon 24 and gap 12 put the label at 52 when it stands beside the
            // icon. In the medium rail it sits lower down instead.
            EXPECT_EQ(label->x(), iconRight + 12);
        } else {
            EXPECT_GE(item->height(), 56);
            EXPECT_GT(label->y(), 24);
        }
        auto *clock = rail->findChild<RailClockItem *>();
        EXPECT_EQ(clock != nullptr, r.clock);
    }
}

TEST(KorvoNavRail, OnlyBadgedDestinationsShowTheBadge)
{
    korvo::testing::QmlFixture f;
    QQuickItem *rail = makeRail(f, u"RailDensity.RailDensity.expanded"_s, 1);
    auto badgeOf = [rail](int index) {
        return itemNamed(itemNamed(rail, u"korvo-nav-rail-item-%1"_s.arg(index)), u"korvo-nav-badge"_s);
    };
    // The badge item exists in each destination and is merely hidden where it does not apply, so
    // the lookup succeeds for all three.
    EXPECT_FALSE(badgeOf(0)->isVisible());
    EXPECT_TRUE(badgeOf(1)->isVisible());
    EXPECT_FALSE(badgeOf(2)->isVisible());
    EXPECT_EQ(itemNamed(badgeOf(1), u"korvo-nav-badge-text"_s)->property("text").toString(), u"7"_s);
}

TEST(KorvoNavRail, EnterOrSpaceOnAFocusedDestinationReportsItsIndex)
{
    korvo::testing::QmlFixture f;
    QQuickItem *rail = makeRail(f, u"RailDensity.RailDensity.expanded"_s, 0);
    // The rail is held as a QQuickItem, which does not declare this signal, so it is connected by
    // its text signature at run time.
    QSignalSpy chosen(rail, SIGNAL(destinationSelected(int)));
    QQuickItem *item = itemNamed(rail, u"korvo-nav-rail-item-2"_s);
    item->forceActiveFocus(Qt::TabFocusReason);
    for (int key : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The event goes straight to the item and is handled before sendEvent returns, so the
        // count can be checked without waiting.
        QCoreApplication::sendEvent(item, &press);
    }
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    // The rail does not select by itself.
    EXPECT_EQ(rail->property("selectedIndex").toInt(), 0);
}

TEST(KorvoNavRail, SelectionChangesAtOnceWithAnimationsDisabledAndOutOfRangeSelectsNothing)
{
    korvo::testing::QmlFixture f;
    // Motion is reduced before the rail exists, so opacities take their final value at once and
    // can be read right after a property changes.
    f.motion->setReduceMotion(true);
    QQuickItem *rail = makeRail(f, u"RailDensity.RailDensity.expanded"_s, 0);
    auto bar = [rail](int index) {
        return itemNamed(itemNamed(rail, u"korvo-nav-rail-item-%1"_s.arg(index)), u"korvo-nav-rail-selection-bar"_s);
    };
    EXPECT_EQ(bar(0)->opacity(), 1);
    rail->setProperty("selectedIndex", 1);
    EXPECT_EQ(bar(0)->opacity(), 0);
    EXPECT_EQ(bar(1)->opacity(), 1);
    // Three destinations have indexes 0 to 2; 9 clears the previous selection as well.
    rail->setProperty("selectedIndex", 9);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar(i)->opacity(), 0);
    }
}

TEST(KorvoBottomNav, EqualSharesAndTheBarHeight)
{
    test::useDesignFonts();
    korvo::testing::QmlFixture f;
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
KorvoBottomNav {
    width: 390
    bottomInset: 10
    selectedIndex: 2
    items: [
        KorvoNavItem { label: "Overview" }, KorvoNavItem { label: "Dashboards" },
        KorvoNavItem { label: "Alerts"; showsBadge: true }
    ]
}
)"_s);
    // The bar is 64 plus the inset of 10. The items keep a height of 63, so the inset does not
    // stretch them, and 390 / 3 = 130 is their width.
    EXPECT_EQ(root->height(), 74);
    for (int i = 0; i < 3; ++i) {
        QQuickItem *item = itemNamed(root, u"korvo-bottom-nav-item-%1"_s.arg(i));
        EXPECT_EQ(item->x(), 130 * i);
        EXPECT_EQ(item->width(), 130);
        EXPECT_EQ(item->height(), 63);
        EXPECT_EQ(itemNamed(item, u"korvo-bottom-nav-selection-bar"_s)->width(), 28);
    }
}

TEST(RailClock, FormatsAndArmsTheTimerForTheNextMinute)
{
    const QDate day(2025, 3, 4);
    EXPECT_EQ(RailClockItem::format(QDateTime(day, QTime(9, 5))), u"09:05"_s);
    EXPECT_EQ(RailClockItem::format(QDateTime(day, QTime(23, 59, 59))), u"23:59"_s);
    EXPECT_EQ(RailClockItem::msecsToNextMinute(QDateTime(day, QTime(9, 4, 30))), 30'000);
    // Milliseconds count too: a quarter second into the minute leaves 60,000 - 250 = 59,750.
    EXPECT_EQ(RailClockItem::msecsToNextMinute(QDateTime(day, QTime(9, 4, 0, 250))), 59'750);
    EXPECT_EQ(RailClockItem::msecsToNextMinute(QDateTime(day, QTime(23, 59, 30))), 30'000);
}

TEST(RailClock, AdvancesAtEachMinuteBoundaryAndRollsOverMidnight)
{
    korvo::testing::QmlFixture f;
    QDateTime now(QDate(2025, 3, 4), QTime(9, 4, 30));
    // The source reads `now` by reference, so assigning to it moves the clock's time without
    // touching the item.
    FunctionNowSource source([&now] { return now; });
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
RailClock { }
)"_s,
                                {{u"clock"_s, QVariant::fromValue<QObject *>(&source)}});
    auto *clock = qobject_cast<RailClockItem *>(root);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->text(), u"09:04"_s);
    EXPECT_TRUE(clock->timer()->isActive());
    EXPECT_EQ(clock->timer()->interval(), 30'000);

    now = QDateTime(QDate(2025, 3, 4), QTime(9, 5));
    // Invoking the signal by name stands in for the timer running out, and the new text and
    // interval are ready when the call returns.
    QMetaObject::invokeMethod(clock->timer(), "timeout");
    EXPECT_EQ(clock->text(), u"09:05"_s);
    EXPECT_EQ(clock->timer()->interval(), 60'000);

    now = QDateTime(QDate(2025, 3, 5), QTime(0, 0, 0, 20));
    QMetaObject::invokeMethod(clock->timer(), "timeout");
    EXPECT_EQ(clock->text(), u"00:00"_s);
    // The timer fired 20 ms late, and the next interval is shorter by that amount, so delays do
    // not add up over time.
    EXPECT_EQ(clock->timer()->interval(), 59'980);
}

} // namespace
