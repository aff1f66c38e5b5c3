// What an alert row shows and offers: the action table, the lines, the
// evidence on rows and on the focus card.
#include "features/alerts/state/alertrowview.h"

#include "design_system/formats/korvoformats.h"
#include "routing/dashboardlocation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// A fixed offset of two hours with no daylight saving, so every expected clock text is UTC plus
// two: noon UTC in rvNow reads as 2:00 PM.
const QTimeZone rvZone(2 * 3600);
const QDateTime rvNow(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

// Builds a critical alert, firing for 25 minutes, that has what the actions need: labels, a
// dashboard and a panel. Tests take single parts away or add state, so a changed result can be
// traced to that one edit. The fingerprint is left to the caller because its form decides whether
// acknowledging is offered.
Alert rvAlert(const QString &fingerprint)
{
    Alert a;
    a.fingerprint = fingerprint;
    a.alertname = u"HighHeadLoss"_s;
    a.severity = AlertSeverity::critical;
    a.startsAt = rvNow.addSecs(-25 * 60);
    a.summary = u"Filter 3 head loss high"_s;
    a.labels = {{u"alertname"_s, u"HighHeadLoss"_s}, {u"equipment"_s, u"filter-3"_s}};
    a.dashboardUid = u"filtration"_s;
    a.panelId = 2;
    return a;
}

// Inputs for a plain row: a site is chosen and neither focus nor evidence is set. The mute keys
// are an empty set, which means known and nothing muted; a reset optional means not known yet.
AlertRowInputs rvInputs(const Alert &a, bool manager = true)
{
    AlertRowInputs in;
    in.alert = a;
    in.now = rvNow;
    in.zone = rvZone;
    in.siteChosen = true;
    in.mayManage = manager;
    in.me = u"dana@example.com"_s;
    in.muteKeys = QSet<QString>{};
    return in;
}

// Flattens the action flags into one string, so a single comparison catches a missing action as
// well as an extra one. The words come in the fixed order of these checks, and the expected texts
// in the table must follow it.
QString offers(const AlertRowView &v)
{
    QStringList out;
    if (v.acknowledge)
        out << u"ack"_s;
    if (v.shelve)
        out << u"shelve"_s;
    if (v.unshelve)
        out << u"unshelve"_s;
    if (v.mute)
        out << u"mute"_s;
    if (v.unmute)
        out << u"unmute"_s;
    if (v.open)
        out << u"open"_s;
    if (v.evidenceDrill)
        out << u"drill"_s;
    return out.join(u' ');
}

// Samples lie one minute apart and the last is one minute before rvNow, not at it. With four
// samples the first is at 11:56 UTC, shown as 1:56 PM.
AlertEvidence rvEvidence(QList<double> samples, double value, double limit, bool above)
{
    AlertEvidence e;
    e.reading.value = value;
    e.reading.text = QString::number(value) + u" m"_s;
    e.reading.samples = samples;
    e.reading.format = [](double v) { return QString::number(v) + u" m"_s; };
    e.reading.formatWith = [](double v, int d) { return QString::number(v, 'f', d) + u" m"_s; };
    e.breach = BreachInfo{limit, above};
    for (qsizetype i = 0; i < samples.size(); ++i)
        e.samples.append({rvNow.addSecs(-(samples.size() - i) * 60), samples[i]});
    e.panelTitle = u"Filter 3 head loss"_s;
    e.dashboardTitle = u"Filtration"_s;
    e.fetchedAt = rvNow;
    return e;
}

} // namespace

TEST(AlertRowView, OffersExactlyTheAllowedActions)
{
    struct Case {
        const char *name;
        AlertRowInputs in;
        QString offers;
    };
    // Differs from goAlert only in its fingerprint, which has letters where the other is all
    // digits. That alone takes the acknowledge action away.
    Alert grafana = rvAlert(u"a1b2c3d4"_s);
    Alert goAlert = rvAlert(u"4711"_s);
    Alert ackedShelved = rvAlert(u"4711"_s);
    ackedShelved.acknowledged = true;
    ackedShelved.silenceEndsAt = rvNow.addSecs(3600);
    ackedShelved.silenceCreatedBy = u"dana@example.com"_s;
    Alert noLabels = rvAlert(u"4711"_s);
    // The alertname field stays set, so this case shows that muting depends on the labels and not
    // on that field.
    noLabels.labels.clear();
    Alert noDashboard = rvAlert(u"4711"_s);
    // The panel id stays at 2: without a dashboard uid it is not enough to offer open.
    noDashboard.dashboardUid.reset();
    AlertRowInputs muted = rvInputs(goAlert);
    muted.muteKeys = QSet<QString>{u"rule:HighHeadLoss"_s};
    AlertRowInputs mutesUnknown = rvInputs(goAlert);
    mutesUnknown.muteKeys.reset();
    // Starts from the shelved alert with a manager, so the missing site is the only reason
    // unshelve disappears.
    AlertRowInputs noSite = rvInputs(ackedShelved);
    noSite.siteChosen = false;
    AlertRowInputs focus = rvInputs(goAlert);
    // No evidence is set here, so drill is expected from the focus flag alone.
    focus.focus = true;
    const QList<Case> cases = {
        {"a Grafana fingerprint is not acknowledged here", rvInputs(grafana), u"shelve mute open"_s},
        {"an on-call alert number is", rvInputs(goAlert), u"ack shelve mute open"_s},
        {"acknowledged and shelved, manager", rvInputs(ackedShelved), u"unshelve open"_s},
        {"acknowledged and shelved, not a manager", rvInputs(ackedShelved, false), u"open"_s},
        {"acknowledged and shelved, no site", noSite, u"open"_s},
        {"without labels: no shelve, no mute", rvInputs(noLabels), u"ack"_s + u" open"_s},
        {"muted for me: unmute instead of mute", muted, u"ack shelve unmute open"_s},
        {"mute keys not known yet: nothing counts as muted", mutesUnknown, u"ack shelve mute open"_s},
        {"without a dashboard: no open", rvInputs(noDashboard), u"ack shelve mute"_s},
        {"the focus card drills from its evidence", focus, u"ack shelve mute open drill"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(offers(alertRowView(c.in)), c.offers) << c.name;
}

TEST(AlertRowView, Lines)
{
    // One alert that is acknowledged, shelved and muted at once: each state must give its own
    // line, while the lifecycle stays acknowledged.
    Alert a = rvAlert(u"4711"_s);
    a.acknowledged = true;
    a.ackBy = u"Sam Ortiz"_s;
    a.ackAt = rvNow.addSecs(-600);
    a.silenceEndsAt = QDateTime(QDate(2026, 3, 2), QTime(16, 0), Qt::UTC);
    // Equal to the identity in rvInputs, which is why the line says "you" rather than the address.
    a.silenceCreatedBy = u"dana@example.com"_s;
    AlertRowInputs in = rvInputs(a);
    // Matches the equipment label; the action table mutes through the rule name instead, so both
    // kinds of key are covered.
    in.muteKeys = QSet<QString>{u"equipment:filter-3"_s};
    const AlertRowView v = alertRowView(in);
    EXPECT_EQ(v.lifecycle, ds::AlertLifecycle::acknowledged);
    EXPECT_EQ(v.ackText, u"Acked by Sam Ortiz · 1:50 PM"_s);
    EXPECT_EQ(v.shelvedText, u"Shelved by you until 6:00 PM"_s);
    EXPECT_EQ(v.mutedText, u"Muted for you"_s);
    EXPECT_EQ(v.timeText, ds::KorvoFormats::timePair(a.startsAt, rvNow, rvZone));
    // The comparison above would also hold if both sides were empty, so the text is checked on its
    // own.
    EXPECT_FALSE(v.timeText.isEmpty());
    EXPECT_EQ(v.name, u"HighHeadLoss"_s);
    EXPECT_EQ(v.summary, u"Filter 3 head loss high"_s);
    EXPECT_EQ(v.severity, ds::AlertSeverity::critical);

    const AlertRowView firing = alertRowView(rvInputs(rvAlert(u"4711"_s)));
    EXPECT_EQ(firing.lifecycle, ds::AlertLifecycle::firing);
    EXPECT_TRUE(firing.ackText.isEmpty());
    EXPECT_TRUE(firing.shelvedText.isEmpty());
    EXPECT_TRUE(firing.mutedText.isEmpty());
}

TEST(AlertRowView, AnEpochStartHidesTheTimeOnTheFocusCardOnly)
{
    Alert a = rvAlert(u"4711"_s);
    a.startsAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    AlertRowInputs in = rvInputs(a);
    EXPECT_FALSE(alertRowView(in).timeText.isEmpty());
    in.focus = true;
    EXPECT_TRUE(alertRowView(in).timeText.isEmpty());
}

TEST(AlertRowView, RowsDrawTheLastSixtySamplesAgainstTheLimit)
{
    QList<double> samples;
    // The step up sits at index 170. The last sixty samples begin at 140, so the crossing is
    // expected at 170 - 140 = 30, counted within the drawn samples and not the full series.
    for (int i = 0; i < 200; ++i)
        samples.append(i < 170 ? 1.0 : 3.0);
    AlertRowInputs in = rvInputs(rvAlert(u"4711"_s));
    in.evidence = rvEvidence(samples, 3.0, 2.5, true);
    const AlertRowView v = alertRowView(in);
    ASSERT_EQ(v.samples.size(), 60);
    EXPECT_EQ(v.samples, samples.sliced(140));
    EXPECT_EQ(v.crossIndex, std::optional<int>(30));
    EXPECT_EQ(v.limitValue, std::optional<double>(2.5));
    EXPECT_EQ(v.direction, ds::BreachDirection::above);
    EXPECT_EQ(v.valueText, u"3 m"_s);
    EXPECT_EQ(v.limitText, u"2.5 m"_s);
    // Rows carry no phrase, window or limit line, and no evidence caption.
    EXPECT_TRUE(v.breachPhrase.isEmpty());
    EXPECT_TRUE(v.windowCaption.isEmpty());
    EXPECT_TRUE(v.limitLine.isEmpty());
    EXPECT_TRUE(v.evidenceCaption.isEmpty());
}

TEST(AlertRowView, DirectionAtTheLimitAboveAndBelow)
{
    struct Case {
        double value;
        double limit;
        bool above;
        ds::BreachDirection direction;
    };
    // A value equal to its limit gives "at" whichever side the breach is on; only a real
    // difference yields above or below.
    for (const Case &c : {Case{2.5, 2.5, true, ds::BreachDirection::at}, Case{3, 2.5, true, ds::BreachDirection::above},
                          Case{2, 2.5, false, ds::BreachDirection::below}, Case{2.5, 2.5, false, ds::BreachDirection::at}}) {
        AlertRowInputs in = rvInputs(rvAlert(u"4711"_s));
        in.evidence = rvEvidence({1, c.value}, c.value, c.limit, c.above);
        EXPECT_EQ(alertRowView(in).direction, c.direction) << c.value << " " << c.limit;
    }
    AlertRowInputs without = rvInputs(rvAlert(u"4711"_s));
    const AlertRowView none = alertRowView(without);
    // Above is also the default without evidence, so direction alone does not tell that a reading
    // exists.
    EXPECT_EQ(none.direction, ds::BreachDirection::above);
    EXPECT_TRUE(none.valueText.isEmpty());
    EXPECT_TRUE(none.samples.isEmpty());
    EXPECT_FALSE(none.limitValue.has_value());
}

TEST(AlertRowView, TheFocusCardDrawsItsWindow)
{
    AlertRowInputs in = rvInputs(rvAlert(u"4711"_s));
    in.focus = true;
    in.evidence = rvEvidence({1, 2, 3, 4}, 4, 2.5, true);
    const AlertRowView v = alertRowView(in);
    EXPECT_EQ(v.breachPhrase, u"above alarm limit"_s);
    EXPECT_EQ(v.samples, (QList<double>{1, 2, 3, 4}));
    // The first sample over 2.5 is the 3 at index 2, taken two minutes before rvNow, hence the
    // crossing at 1:58 PM.
    EXPECT_EQ(v.crossIndex, std::optional<int>(2));
    EXPECT_EQ(v.windowCaption, u"Since 1:56 PM"_s);
    EXPECT_EQ(v.limitLine, u"limit 2.5 m · crossed 1:58 PM"_s);
    EXPECT_EQ(v.evidenceCaption, u"Filter 3 head loss · Filtration"_s);

    // Too few samples for a window: the value stays, the window goes.
    in.evidence = rvEvidence({4}, 4, 5, false);
    const AlertRowView thin = alertRowView(in);
    EXPECT_EQ(thin.breachPhrase, u"below alarm limit"_s);
    EXPECT_FALSE(thin.valueText.isEmpty());
    EXPECT_TRUE(thin.samples.isEmpty());
    // The evidence still holds its limit of 5, but the limit is dropped together with the window
    // it would be drawn in.
    EXPECT_FALSE(thin.limitValue.has_value());
    EXPECT_TRUE(thin.windowCaption.isEmpty());

    // The caption without a dashboard title, and without a panel title.
    in.evidence->dashboardTitle.reset();
    EXPECT_EQ(alertRowView(in).evidenceCaption, u"Filter 3 head loss"_s);
    in.evidence->panelTitle.clear();
    in.evidence->dashboardTitle = u"Filtration"_s;
    EXPECT_EQ(alertRowView(in).evidenceCaption, u"Filtration"_s);
}

TEST(AlertRowView, DrillLocation)
{
    EXPECT_EQ(drillLocation(u"filtration"_s, 2), u"/dashboards/d/filtration?focusPanel=2"_s);
    // The slash inside the uid must be escaped, or it would split the uid into two path segments.
    // Without a panel there is no query part.
    EXPECT_EQ(drillLocation(u"a b/c"_s), u"/dashboards/d/a%20b%2Fc"_s);
}
