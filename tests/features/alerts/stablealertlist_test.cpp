// The alert list's held-still structure: the target, adoption, pruning, the
// held and erupting alerts, and the content keys, on a virtual clock.
#include "features/alerts/state/alertsbodycontent.h"
#include "features/alerts/state/stablealertlist.h"
#include "testing/clock/virtualclock.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Checks how the alert list keeps still while a person touches or scrolls it, without any UI.
// Small builders make alerts and breaches; Body holds the inputs, the virtual clock and the list,
// and passes the inputs to build() on each rebuild, whether a test or the list asks for it. The
// adopted structure is read through current(), and the row keys come from alertsBodyContent() over
// the list and the same inputs. The tests steer by the scroll offset, the pointer and scroll
// calls, and the time that passes on the clock.
Alert alert(const QString &id, AlertSeverity severity = AlertSeverity::critical, bool acked = false)
{
    Alert a;
    a.fingerprint = id;
    a.alertname = u"Rule "_s + id;
    a.severity = severity;
    a.acknowledged = acked;
    // The same start for each alert, so the order the tests expect is the order of the list they
    // pass in, not one by age.
    a.startsAt = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    return a;
}

PanelBreach breach(int panelId, bool critical = false)
{
    PanelBreach b;
    b.critical = critical;
    // Structures carry this id as text: panel 7 becomes "7" in breachIds and "breach-7" among the
    // row keys.
    b.panel.id = panelId;
    b.panel.title = u"Panel "_s + QString::number(panelId);
    return b;
}

QStringList keysOf(const AlertsBodyContent &c)
{
    QStringList keys;
    for (const AlertsBodyElement &e : c.elements)
        keys.append(e.key);
    return keys;
}

// The list as the body drives it: rebuilds whenever the list asks.
struct Body {
    // Must stay above the list, which is constructed with it; members are initialised in the order
    // they are declared.
    korvo::testing::VirtualClock clock;
    AlertsBodyInputs in;
    bool reducedMotion = false;
    int builds = 0;
    // The callback captures this, so a Body has to stay where it was made. The list calls it when
    // waiting changes may be adopted, for example once a scroll has settled.
    StableAlertList list{clock, [this] { rebuild(); }};

    void rebuild()
    {
        ++builds;
        list.build(in, reducedMotion);
    }
    // Replaces the alerts and rebuilds at once; the filter, the breaches and the expanded state
    // stay as they were.
    void set(const QList<Alert> &alerts)
    {
        in.alerts = alerts;
        rebuild();
    }
    // A whole scroll including the settle time, so on return the list is at rest at the new offset
    // and the next build may adopt.
    void scrollTo(double offset)
    {
        list.scrollStart();
        list.setScrollOffset(offset);
        list.scrollEnd();
        clock.advance(settleMs);
    }
    // Needs a build first, since current() has no structure to give before one.
    [[nodiscard]] QStringList active() const { return list.current()->activeIds; }
    // Works the rows out afresh without a rebuild, so a change that needs no new structure, such
    // as leavingDone(), shows here directly.
    [[nodiscard]] QStringList keys() const { return keysOf(alertsBodyContent(list, in)); }
};

} // namespace

TEST(ListStructure, TargetFollowsTheFilterAndTheBreachGroup)
{
    const QList<Alert> alerts{alert(u"a"_s), alert(u"b"_s, AlertSeverity::warning),
                              alert(u"c"_s, AlertSeverity::critical, true), alert(u"d"_s, AlertSeverity::info)};
    const QList<PanelBreach> breaches{breach(7, true), breach(3)};
    // An empty filter lets each severity through. The filter applies to acknowledged alerts too,
    // so c, which is critical, drops out of the last case; the breaches ignore it.
    struct Case {
        QSet<AlertSeverity> filter;
        bool expanded;
        QStringList active, acked, breachIds;
    } cases[] = {
        {{}, true, {u"a"_s, u"b"_s, u"d"_s}, {u"c"_s}, {u"7"_s, u"3"_s}},
        {{AlertSeverity::critical}, false, {u"a"_s}, {u"c"_s}, {}},
        {{AlertSeverity::warning, AlertSeverity::info}, true, {u"b"_s, u"d"_s}, {}, {u"7"_s, u"3"_s}},
    };
    for (const Case &c : cases) {
        const ListStructure s = targetStructure(alerts, breaches, c.expanded, c.filter);
        EXPECT_EQ(s.activeIds, c.active);
        EXPECT_EQ(s.acknowledgedIds, c.acked);
        // Shown in the collapsed case as well: collapsing empties breachIds but keeps the group
        // and its header.
        EXPECT_TRUE(s.breachGroupShown);
        EXPECT_EQ(s.breachIds, c.breachIds);
    }
    EXPECT_FALSE(targetStructure(alerts, {}, true, {}).breachGroupShown);

    ListStructure a = targetStructure(alerts, breaches, true, {});
    ListStructure b = a;
    EXPECT_TRUE(a.sameAs(b));
    // The same ids in another order count as a different structure.
    b.breachIds.swapItemsAt(0, 1);
    EXPECT_FALSE(a.sameAs(b));
}

TEST(ListStructure, PruneKeepsOrderInsertsNothingAndLeavesMovedAlertsInPlace)
{
    ListStructure current;
    current.activeIds = {u"a"_s, u"b"_s, u"c"_s};
    current.acknowledgedIds = {u"d"_s};
    current.breachGroupShown = true;
    current.breachIds = {u"1"_s, u"2"_s};
    ListStructure target;
    // c vanished, b was acknowledged, e and f are new, a moved behind e.
    target.activeIds = {u"e"_s, u"a"_s};
    target.acknowledgedIds = {u"b"_s, u"d"_s, u"f"_s};
    target.breachGroupShown = true;
    const ListStructure pruned = prunedStructure(current, target);
    // c goes because the target has it nowhere. b stays among the active ones although the target
    // lists it as acknowledged, and e is not inserted: a row may disappear under the finger, but
    // none may move or arrive.
    EXPECT_EQ(pruned.activeIds, (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(pruned.acknowledgedIds, QStringList{u"d"_s});
    EXPECT_TRUE(pruned.breachGroupShown);

    // A group that has ended may go during a prune, just like a vanished alert.
    target.breachGroupShown = false;
    EXPECT_FALSE(prunedStructure(current, target).breachGroupShown);
}

TEST(StableAlertList, FirstBuildHoldsAndMarksNothingWhereverTheListStands)
{
    Body body;
    // Far past 240 px, where a new critical alert would be held. On the first build nothing is
    // known yet, so the alerts count as seen, not as new.
    body.list.setScrollOffset(900);
    body.set({alert(u"a"_s), alert(u"b"_s)});
    EXPECT_TRUE(body.list.held().isEmpty());
    EXPECT_TRUE(body.list.erupting().isEmpty());
    EXPECT_EQ(body.active(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(body.list.seen(), (QSet<QString>{u"a"_s, u"b"_s}));
}

TEST(StableAlertList, NewCriticalScrolledAwayIsHeldUntilReleasedThenErupts)
{
    Body body;
    body.list.setScrollOffset(0);
    body.set({alert(u"a"_s, AlertSeverity::warning)});
    body.scrollTo(300);

    body.set({alert(u"n"_s), alert(u"a"_s, AlertSeverity::warning)});
    // Critical, new, and the list stands at 300, past the 240 px limit: all three are needed for
    // an alert to be held.
    EXPECT_EQ(body.list.held(), QSet<QString>{u"n"_s});
    EXPECT_EQ(body.active(), QStringList{u"a"_s});
    // The timeline leaves it out too.
    EXPECT_EQ(body.list.timelineAlerts(body.in.alerts).size(), 1);

    // The chip: the body scrolls to the top, which counts as a scroll.
    body.list.scrollStart();
    // Held empties at once, but a scroll is under way, so the row itself joins only after the
    // scroll has ended and settleMs has passed.
    body.list.releaseHeld();
    EXPECT_TRUE(body.list.held().isEmpty());
    EXPECT_EQ(body.active(), QStringList{u"a"_s});
    body.list.setScrollOffset(0);
    body.list.scrollEnd();
    body.clock.advance(settleMs - 1);
    EXPECT_EQ(body.active(), QStringList{u"a"_s});
    // The last millisecond fires the list's own callback; the test does not rebuild here.
    body.clock.advance(1);
    EXPECT_EQ(body.active(), (QStringList{u"n"_s, u"a"_s}));
    EXPECT_TRUE(body.list.erupting().contains(u"n"_s));
    const AlertsBodyContent content = alertsBodyContent(body.list, body.in);
    EXPECT_EQ(content.elements.first().key, u"alert-n"_s);
    EXPECT_EQ(content.elements.first().entrance, ds::AlertEntrance::erupt);
}

TEST(StableAlertList, WhatIsHeldDependsOnTheOffsetAndTheKindOfChange)
{
    struct Case {
        const char *name;
        double offset;
        Alert incoming;
        bool held, erupts;
    } cases[] = {
        {"at exactly 240 px", 240, alert(u"n"_s), false, true},
        {"just past 240 px", 240.5, alert(u"n"_s), true, false},
        {"a new warning", 900, alert(u"n"_s, AlertSeverity::warning), false, false},
        // Known before as acknowledged, critical and unacknowledged again.
        {"an escalated alert", 900, alert(u"k"_s), false, true},
    };
    for (const Case &c : cases) {
        // Each case needs a new Body, because the list remembers which alerts it has seen.
        SCOPED_TRACE(c.name);
        Body body;
        body.list.setScrollOffset(0);
        body.set({alert(u"k"_s, AlertSeverity::critical, true)});
        body.scrollTo(c.offset);
        QList<Alert> next{c.incoming};
        // Keeps k in the list when n arrives, so that the arrival is the only change in that
        // build.
        if (c.incoming.fingerprint != u"k"_s)
            next.append(alert(u"k"_s, AlertSeverity::critical, true));
        body.set(next);
        EXPECT_EQ(body.list.held().contains(c.incoming.fingerprint), c.held);
        EXPECT_EQ(body.list.erupting().contains(c.incoming.fingerprint), c.erupts);
        EXPECT_EQ(body.active().contains(c.incoming.fingerprint), !c.held);
    }
}

TEST(StableAlertList, FingerDownDropsWhatVanishedAndHoldsWhatArrivedUntilSettled)
{
    Body body;
    body.list.setScrollOffset(0);
    body.set({alert(u"a"_s), alert(u"b"_s)});
    body.list.pointerDown();
    body.set({alert(u"b"_s), alert(u"c"_s, AlertSeverity::warning)});
    // a has vanished and leaves even with the finger down; c is a new row and has to wait.
    EXPECT_EQ(body.active(), QStringList{u"b"_s});
    EXPECT_FALSE(body.keys().contains(u"alert-a"_s));

    // The finger drags the list: the release alone is not enough.
    body.list.scrollStart();
    body.list.setScrollOffset(20);
    body.list.pointerUp();
    EXPECT_EQ(body.active(), QStringList{u"b"_s});
    body.list.scrollEnd();
    // 999 ms and then 1 ms: the wait after a scroll ends is a full second, counted from
    // scrollEnd() and not from the lifted finger.
    body.clock.advance(999);
    EXPECT_EQ(body.active(), QStringList{u"b"_s});
    body.clock.advance(1);
    EXPECT_EQ(body.active(), (QStringList{u"b"_s, u"c"_s}));

    // A tap without a scroll adopts as soon as the finger lifts.
    body.list.pointerDown();
    body.set({alert(u"d"_s, AlertSeverity::info), alert(u"b"_s), alert(u"c"_s, AlertSeverity::warning)});
    EXPECT_EQ(body.active(), (QStringList{u"b"_s, u"c"_s}));
    body.list.pointerUp();
    body.list.pointerUp(); // an extra cancel stays at zero
    // The count must not fall below zero, or the next pointerDown() would bring it back to zero
    // and leave a touching finger unnoticed.
    EXPECT_EQ(body.list.pointersDown(), 0);
    EXPECT_EQ(body.active(), (QStringList{u"d"_s, u"b"_s, u"c"_s}));
}

TEST(StableAlertList, ScrollingBackReleasesAndAcknowledgedElsewhereLeavesHeld)
{
    Body body;
    body.list.setScrollOffset(0);
    body.set({alert(u"a"_s)});
    body.scrollTo(500);
    body.set({alert(u"n"_s), alert(u"m"_s), alert(u"a"_s)});
    EXPECT_EQ(body.list.held().size(), 2);

    // m is acknowledged elsewhere: it leaves held at the next adoption.
    body.set({alert(u"n"_s), alert(u"a"_s), alert(u"m"_s, AlertSeverity::critical, true)});
    // The list is at rest at 500, so this build adopts at once: m goes straight to the
    // acknowledged group, while n is still new and critical and stays held.
    EXPECT_EQ(body.list.held(), QSet<QString>{u"n"_s});
    EXPECT_EQ(body.list.current()->acknowledgedIds, QStringList{u"m"_s});
    // n has ended without ever being shown, so held must let go of it too.
    body.set({alert(u"a"_s), alert(u"m"_s, AlertSeverity::critical, true)});
    EXPECT_TRUE(body.list.held().isEmpty());

    // Back within 240 px: released at the scroll's end without the chip.
    body.set({alert(u"x"_s), alert(u"a"_s), alert(u"m"_s, AlertSeverity::critical, true)});
    ASSERT_EQ(body.list.held(), QSet<QString>{u"x"_s});
    body.list.scrollStart();
    body.list.setScrollOffset(200);
    body.list.scrollEnd();
    // Release and eruption are decided when the scroll ends, at 200 px; the row itself joins only
    // after settleMs, as the last check shows.
    EXPECT_TRUE(body.list.held().isEmpty());
    EXPECT_TRUE(body.list.erupting().contains(u"x"_s));
    body.clock.advance(settleMs);
    EXPECT_EQ(body.active(), (QStringList{u"x"_s, u"a"_s}));
}

TEST(StableAlertList, UserChangesAdoptMidScroll)
{
    Body body;
    body.list.setScrollOffset(0);
    body.set({alert(u"a"_s), alert(u"b"_s, AlertSeverity::warning)});
    body.list.pointerDown();
    body.list.scrollStart();
    body.in.alerts.prepend(alert(u"c"_s, AlertSeverity::warning));
    body.rebuild();
    EXPECT_EQ(body.active(), (QStringList{u"a"_s, u"b"_s}));
    // A copy from before the filter changes, because compareUserInputs() needs the old and the new
    // inputs side by side, ahead of the rebuild.
    const AlertsBodyInputs pruned = body.in;
    body.in.severityFilter = {AlertSeverity::warning};
    body.list.compareUserInputs(pruned, body.in);
    body.rebuild();
    // Adopted although the finger is down and the list is scrolling: the person asked for this
    // change. It also lets in c, which had been waiting, and filters out a.
    EXPECT_EQ(body.active(), (QStringList{u"c"_s, u"b"_s}));
    // Another alert while still scrolling prunes again.
    body.in.alerts.prepend(alert(u"d"_s, AlertSeverity::warning));
    // Equal inputs mean the person changed nothing, so the rebuild goes back to pruning and d has
    // to wait.
    body.list.compareUserInputs(body.in, body.in);
    body.rebuild();
    EXPECT_EQ(body.active(), (QStringList{u"c"_s, u"b"_s}));
}

TEST(StableAlertList, ContentKeysInOrder)
{
    // Takes the alert by value and returns the changed copy, so it can wrap alert() within the
    // table.
    const auto stale = [](Alert a) {
        a.onCallStale = true;
        return a;
    };
    // The first alert stands above the "now" header, even when it is an acknowledged one, and is
    // not repeated in its group. The on-call notice comes once, however many alerts are stale. A
    // filter that matches nothing replaces the alert part but leaves the breach header.
    struct Case {
        const char *name;
        QList<Alert> alerts;
        QList<PanelBreach> breaches;
        bool expanded;
        QSet<AlertSeverity> filter;
        QStringList keys;
    } cases[] = {
        {"nothing stands", {}, {}, false, {}, {}},
        {"one alert", {alert(u"a"_s)}, {}, false, {}, {u"alert-a"_s, u"hdr-now"_s, u"now-nothing-else"_s}},
        {"groups",
         {alert(u"a"_s), alert(u"b"_s), alert(u"c"_s, AlertSeverity::warning, true)},
         {},
         false,
         {},
         {u"alert-a"_s, u"hdr-now"_s, u"hdr-active"_s, u"alert-b"_s, u"hdr-acked"_s, u"alert-c"_s}},
        {"only acknowledged", {alert(u"c"_s, AlertSeverity::warning, true)}, {breach(4)}, false, {},
         {u"alert-c"_s, u"hdr-now"_s, u"hdr-breaches"_s}},
        {"breaches expanded",
         {},
         {breach(4, true), breach(9)},
         true,
         {},
         {u"hdr-now"_s, u"hdr-breaches"_s, u"breach-explainer"_s, u"breach-4"_s, u"breach-9"_s}},
        {"on-call state as last known",
         {stale(alert(u"a"_s)), stale(alert(u"b"_s)), stale(alert(u"c"_s, AlertSeverity::warning, true))},
         {},
         false,
         {},
         {u"alert-a"_s, u"hdr-now"_s, u"on-call-unknown"_s, u"hdr-active"_s, u"alert-b"_s, u"hdr-acked"_s,
          u"alert-c"_s}},
        {"filtered empty",
         {alert(u"a"_s)},
         {breach(4)},
         false,
         {AlertSeverity::info},
         {u"filtered-empty"_s, u"hdr-breaches"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Body body;
        body.in.alerts = c.alerts;
        body.in.breaches = c.breaches;
        body.in.breachExpanded = c.expanded;
        body.in.severityFilter = c.filter;
        body.rebuild();
        EXPECT_EQ(body.keys(), c.keys);
    }
}

TEST(StableAlertList, FocusAndBloom)
{
    Body body;
    body.in.alerts = {alert(u"w"_s, AlertSeverity::warning), alert(u"c1"_s), alert(u"c2"_s)};
    body.rebuild();
    QHash<QString, Alert> byId;
    for (const Alert &a : body.in.alerts)
        byId.insert(a.fingerprint, a);
    // Focus goes to the first alert in the list, a warning here, while bloom looks for a critical
    // one.
    EXPECT_EQ(body.list.focusId(), u"w"_s);
    EXPECT_EQ(body.list.bloomId(byId, std::nullopt), u"c1"_s);
    EXPECT_EQ(body.list.bloomId(byId, u"c2"_s), u"c2"_s);
    // An arrival blooms only if it is critical and still in the list; a warning or an unknown id
    // falls back to the first critical alert, c1.
    EXPECT_EQ(body.list.bloomId(byId, u"w"_s), u"c1"_s);
    EXPECT_EQ(body.list.bloomId(byId, u"gone"_s), u"c1"_s);
    // No rebuild is needed: alertsBodyContent() reads the arrival from the inputs and not from the
    // adopted structure.
    body.in.arrivalId = u"c2"_s;
    const AlertsBodyContent c = alertsBodyContent(body.list, body.in);
    const auto row = std::find_if(c.elements.cbegin(), c.elements.cend(),
                                  [](const AlertsBodyElement &e) { return e.key == u"alert-c2"_s; });
    ASSERT_NE(row, c.elements.cend());
    EXPECT_TRUE(row->bloom);
    EXPECT_EQ(row->entrance, ds::AlertEntrance::arrival);
}

TEST(StableAlertList, BreachGroupCollapseAndLeavingRows)
{
    Body body;
    body.in.breaches = {breach(1, true), breach(2), breach(3)};
    body.in.breachExpanded = true;
    body.rebuild();
    // A group that is already expanded on the first build just stands there; the reveal belongs to
    // a later expansion.
    EXPECT_FALSE(body.list.revealing());

    // Panel 2 returns within limits: its row plays out at its old place.
    body.in.breaches = {breach(1, true), breach(3)};
    body.rebuild();
    EXPECT_EQ(body.keys(), (QStringList{u"hdr-now"_s, u"hdr-breaches"_s, u"breach-explainer"_s, u"breach-1"_s,
                                        u"leaving-breach-2"_s, u"breach-3"_s}));
    // The leaving row stays in the content until this call reports that it has played out.
    body.list.leavingDone(u"2"_s);
    EXPECT_EQ(body.keys().filter(u"leaving"_s), QStringList{});

    // Collapsed: each row closes, then is gone.
    body.in.breachExpanded = false;
    body.rebuild();
    // The explainer goes at once; the rows stay under closing keys, and each waits for its own
    // closingDone().
    EXPECT_EQ(body.keys(), (QStringList{u"hdr-now"_s, u"hdr-breaches"_s, u"closing-breach-1"_s,
                                        u"closing-breach-3"_s}));
    body.list.closingDone(u"1"_s);
    body.list.closingDone(u"3"_s);
    EXPECT_EQ(body.keys(), (QStringList{u"hdr-now"_s, u"hdr-breaches"_s}));

    // Expanded again: the rows reveal.
    body.in.breachExpanded = true;
    body.rebuild();
    EXPECT_TRUE(body.list.revealing());
    const AlertsBodyContent c = alertsBodyContent(body.list, body.in);
    EXPECT_TRUE(c.elements.last().reveal);

    // With reduced motion nothing plays out.
    body.reducedMotion = true;
    body.in.breaches = {breach(3)};
    body.rebuild();
    EXPECT_EQ(body.keys(), (QStringList{u"hdr-now"_s, u"hdr-breaches"_s, u"breach-explainer"_s, u"breach-3"_s}));
}
