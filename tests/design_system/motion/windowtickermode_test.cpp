/*
 * Checks that animations and clocks stop while their window cannot be seen and pick up again when
 * it is shown. Showing, hiding and minimizing a window turn its mode on or off, and a watch on an
 * item passes on the state of whichever window holds that item. The first two tests cover that
 * switch, the third a glide that must finish early, the last a set of QML components together.
 * Animation time is stepped by a driver and the time of day is a plain variable, so the values
 * checked do not hang on the machine's speed.
 */
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/components/navigation/railclockitem.h"
#include "design_system/components/status/connectionindicatoritem.h"
#include "design_system/components/status/freshnessclusteritem.h"
#include "design_system/components/status/freshnesslabels.h"
#include "design_system/components/status/korvoclock.h"
#include "design_system/motion/valueglide.h"
#include "design_system/motion/windowtickermode.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

void showAndWait(QQuickWindow &window)
{
    window.show();
    ASSERT_TRUE(korvo::testing::exposed(&window));
}

TEST(WindowTickerMode, FollowsWhetherTheWindowCanBeSeen)
{
    QQuickWindow window;
    window.resize(200, 100);
    WindowTickerMode *mode = WindowTickerMode::of(&window);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(WindowTickerMode::of(&window), mode); // one per window
    EXPECT_FALSE(mode->enabled());                 // never shown yet

    QSignalSpy changed(mode, &WindowTickerMode::enabledChanged);
    showAndWait(window);
    EXPECT_TRUE(mode->enabled());

    window.hide();
    EXPECT_FALSE(mode->enabled());

    showAndWait(window);
    EXPECT_TRUE(mode->enabled());

    window.showMinimized();
    QTRY_COMPARE(window.visibility(), QWindow::Minimized);
    EXPECT_FALSE(mode->enabled());

    window.showNormal();
    QTRY_VERIFY(mode->enabled());
    // Shown, hidden, shown, minimized, normal: five turns, so no step may signal twice or without
    // a change.
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(WindowTickerMode::of(nullptr), nullptr);
}

TEST(WindowTickerMode, AnItemFollowsTheWindowItIsIn)
{
    QQuickWindow shown;
    QQuickWindow hidden;
    showAndWait(shown);
    // Declared after the windows, so it is destroyed before the content items it is placed in.
    QQuickItem item;
    int turns = 0;
    auto *watch = new WindowTickerWatch(&item, [&turns] { ++turns; });
    EXPECT_FALSE(watch->enabled()); // in no window
    EXPECT_FALSE(WindowTickerMode::enabledFor(&item));

    item.setParentItem(shown.contentItem());
    EXPECT_TRUE(watch->enabled());
    EXPECT_TRUE(WindowTickerMode::enabledFor(&item));

    item.setParentItem(hidden.contentItem());
    EXPECT_FALSE(watch->enabled());
    // One turn on for entering the shown window, one off for moving to the hidden one.
    EXPECT_EQ(turns, 2);

    item.setParentItem(shown.contentItem());
    shown.hide();
    EXPECT_FALSE(watch->enabled());
    // Two more: on again in the shown window, then off when that window hides around the unmoved
    // item.
    EXPECT_EQ(turns, 4);
}

TEST(WindowTickerMode, AGlideEndsOnItsValueWhenTheWindowGoes)
{
    korvo::testing::SteppedAnimationDriver driver;
    QQuickWindow window;
    showAndWait(window);
    QQuickItem item(window.contentItem());
    QList<double> shown;
    auto *glide = new ValueGlide([&shown](double v) { shown.append(v); }, {}, &item);

    glide->start(0, 100);
    // Stops partway, so the jump to 100 below can only come from hiding the window.
    driver.advance(50);
    ASSERT_TRUE(glide->isGliding());
    ASSERT_LT(shown.last(), 100);

    window.hide();
    EXPECT_FALSE(glide->isGliding());
    EXPECT_EQ(shown.last(), 100);

    // While hidden a new value lands at once.
    glide->start(100, 40);
    EXPECT_FALSE(glide->isGliding());
    EXPECT_EQ(shown.last(), 40);

    showAndWait(window);
    glide->start(40, 60);
    EXPECT_TRUE(glide->isGliding());
}

// The header's pieces together: the live dot, the freshness label, the rail
// clock, a loading face and a glide, in one window that is hidden, minimized
// and shown again.
TEST(WindowTickerMode, NothingTicksInAWindowThatCannotBeSeen)
{
    korvo::testing::SteppedAnimationDriver driver;
    korvo::testing::QmlFixture f;
    QDateTime now(QDate(2026, 3, 4), QTime(12, 0, 10));
    // Holds now by reference, so assigning to now later moves the time for the components too.
    FunctionNowSource clock([&now] { return now; });
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    width: 400; height: 300
    KorvoClock {
        objectName: "clock"
        ConnectionIndicator { objectName: "mark"; status: ConnectionStatus.Live }
        FreshnessCluster { objectName: "cluster"; status: ConnectionStatus.Live }
        RailClockItem { objectName: "rail" }
        AcquiringLumo { objectName: "lumo"; width: 200; height: 80 }
    }
}
)"_s);
    root->findChild<KorvoClock *>(u"clock"_s)->setNow(&clock);
    auto *mark = root->findChild<ConnectionIndicatorItem *>(u"mark"_s);
    auto *cluster = root->findChild<FreshnessClusterItem *>(u"cluster"_s);
    auto *rail = root->findChild<RailClockItem *>(u"rail"_s);
    auto *lumo = root->findChild<QQuickItem *>(u"lumo"_s);
    ASSERT_TRUE(mark && cluster && rail && lumo);
    const QDateTime updated = now.addSecs(-5);
    cluster->setLastUpdated(updated);
    QList<double> glided;
    auto *glide = new ValueGlide([&glided](double v) { glided.append(v); }, {}, lumo);
    driver.advance(0);

    // Compared as a whole list, so a failure shows which part is out of step: mark, cluster, rail,
    // lumo, in that order.
    const auto running = [&] {
        return std::vector<bool>{mark->breathing(), cluster->ticking(), rail->timer()->isActive(),
                                 lumo->property("animating").toBool()};
    };
    EXPECT_EQ(running(), std::vector<bool>(4, true));
    glide->start(0, 10);
    EXPECT_TRUE(glide->isGliding());

    for (const bool minimize : {false, true}) {
        SCOPED_TRACE(minimize ? "minimized" : "hidden");
        if (minimize) {
            f.window->showMinimized();
            QTRY_COMPARE(f.window->visibility(), QWindow::Minimized);
        } else {
            f.window->hide();
        }
        EXPECT_EQ(running(), std::vector<bool>(4, false));
        EXPECT_FALSE(glide->isGliding());
        EXPECT_EQ(glided.last(), 10);
        // A breath cut off midway must leave the mark fully opaque, not half faded.
        EXPECT_EQ(mark->markOpacity(), 1.0);

        // Time goes on unseen; shown again, the texts are current at once.
        now = now.addSecs(185);
        // The last update is now 190 seconds old instead of 5, and 375 in the second round, so an
        // age kept from before hiding would be out of date.
        f.window->showNormal();
        ASSERT_TRUE(korvo::testing::exposed(f.window.get()));
        QTRY_VERIFY(mark->breathing());
        EXPECT_EQ(running(), std::vector<bool>(4, true));
        EXPECT_EQ(rail->text(), RailClockItem::format(now));
        EXPECT_EQ(cluster->fullLabel(), freshnessLabels(ConnectionStatus::Live, updated, now).full);
        glide->start(10, 20);
        EXPECT_TRUE(glide->isGliding());
        // The next round expects 10 as the last value reported, so this counts on settle ending
        // the glide without reporting 20.
        glide->settle(20);
    }
}

} // namespace
