/*
 * Tests how a clock placed in the QML tree supplies the time to items below it, and when it
 * announces a new source. The first test looks the clock up from inside and outside its subtree
 * and through a freshness label; the second counts change signals on a clock without any QML.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/status/freshnessclusteritem.h"
#include "design_system/components/status/korvoclock.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

const QDateTime kNoon(QDate(2025, 3, 4), QTime(12, 0));

TEST(KorvoClock, HandsItsTimeToEveryItemBelowIt)
{
    korvo::testing::QmlFixture f;
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    Item { objectName: "outside" }
    KorvoClock {
        objectName: "clock"
        Item { Item { objectName: "inside" } }
        FreshnessCluster { objectName: "cluster"; status: ConnectionStatus.Live }
    }
}
)"_s);
    auto *clock = root->findChild<KorvoClock *>(u"clock"_s);
    // Sits two levels below the clock, so the lookup has to climb past a plain Item.
    auto *inside = root->findChild<QQuickItem *>(u"inside"_s);
    auto *outside = root->findChild<QQuickItem *>(u"outside"_s);
    auto *cluster = root->findChild<FreshnessClusterItem *>(u"cluster"_s);
    ASSERT_TRUE(clock && inside && outside && cluster);

    // A sibling of the clock finds none and gets an empty result.
    EXPECT_FALSE(KorvoClock::nowOf(outside).has_value());

    FunctionNowSource noon([] { return kNoon; });
    cluster->setLastUpdated(kNoon.addSecs(-30));
    // The update time was set first, so the label has to be worked out again when the source
    // arrives.
    clock->setNow(&noon);
    EXPECT_EQ(KorvoClock::nowOf(inside), kNoon);
    // The cluster has no clock of its own and reads this one.
    EXPECT_EQ(cluster->shownLabel(), u"Live \u00B7 30s ago"_s);
}

TEST(KorvoClock, ReadersUpdateOnlyForADifferentCallback)
{
    KorvoClock clock;
    FunctionNowSource a([] { return kNoon; });
    FunctionNowSource b([] { return kNoon; });
    QSignalSpy changed(&clock, &KorvoClock::nowChanged);
    clock.setNow(&a);
    EXPECT_EQ(changed.count(), 1);
    clock.setNow(&a);
    EXPECT_EQ(changed.count(), 1);
    clock.setNow(&b); // the same time, but another source object
    EXPECT_EQ(changed.count(), 2);
    // Sources are compared by address, not by the time they return.
    EXPECT_FALSE(KorvoClock::updateShouldNotify(&b, &b));
}

} // namespace
