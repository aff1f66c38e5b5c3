// The alarm band's choices: triage order, the promoted card, the erupt rule,
// leaving entries, the ledger's texts and the stack's title.
#include "features/overview/state/alarmband.h"

#include "design_system/formats/korvoformats.h"
#include "overviewfixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using H = HealthLevel;
using S = AlertSeverity;
namespace fx = ovfx;

// A fixed moment, so ages and clock texts come out the same on each run. Alerts built without a
// start time read as one hour old against it, as RowFieldsAndActions checks.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

// Gives the alert an on-call id taken from its numeric fingerprint, so "11" becomes id 11. A
// fingerprint such as "grafana-x" does not parse and the alert comes back unchanged. The tests
// rely on this difference: only an alert with an id is expected to offer an acknowledge control.
Alert onCall(Alert a)
{
    bool ok = false;
    // The flag is needed because toLongLong returns 0 on failure, which could not be told from a
    // real id of 0.
    const qint64 id = a.fingerprint.toLongLong(&ok);
    if (ok)
        a.onCallId = id;
    return a;
}

// An overview of four temperature panels; the test sets their readings.
struct Plant {
    // The ids 1 to 4 are the keys used in the readings map and the panel ids given to the alerts,
    // and they appear in the expected keys as "p:1" to "p:4".
    QList<Panel> panels{fx::panel(1, u"Boiler"_s), fx::panel(2, u"Pump 2"_s), fx::panel(3, u"Tank"_s),
                        fx::panel(4, u"Chiller"_s)};
    QMap<int, PanelReading> readings;
    QList<Alert> alerts;
    // A member and not a local of inputs(), because the inputs carry a pointer to it.
    OverviewSnapshot snap;

    // Builds the inputs from whatever the test has set so far, so panels, readings and alerts must
    // be changed before the call. The result points into this Plant: the Plant must outlive the
    // build, and a later call replaces the snapshot that earlier inputs still point to.
    AlarmBandInputs inputs(AlarmBandLayout layout = AlarmBandLayout::ledger)
    {
        snap = fx::snapshot(panels, readings);
        AlarmBandInputs in;
        in.snapshot = &snap;
        in.alerts = alerts;
        // Derived from the same snapshot and alerts as the rest of the inputs, so the conditions
        // cannot disagree with them.
        in.conditions = buildAlarmConditions(&snap, alerts, fx::uid);
        in.now = kNow;
        in.layout = layout;
        // Two columns need the large size; LedgerSubtitleAndColumns clears this flag to show it.
        in.large = true;
        in.me = u"me@plant.example"_s;
        in.dashboardUid = fx::uid;
        // Only the ledger gets a panel to drill into here, which decides whether an entry opens
        // drillPanel or plain drill.
        in.hasDrillPanel = layout == AlarmBandLayout::ledger;
        return in;
    }
};

// Turns the display list into strings, with "*" after an entry shown as the card. One comparison
// then checks order, identity, promotion and, through the "band-leaving-" prefix, whether an entry
// is playing out.
QStringList keysOf(const AlarmBandView &view)
{
    QStringList keys;
    for (const AlarmBandDisplayEntry &d : view.display)
        keys.append(d.displayKey() + (d.entry.card ? u"*"_s : u""_s));
    return keys;
}

// Runs triageSorted on a plain struct with two accessors, one for the acknowledged flag and one
// for the start time, so the order is checked apart from alerts and panels.
TEST(AlarmBand, TriageOrderTable)
{
    struct Item {
        QString name;
        bool ack;
        // Minutes after 9:00; a smaller number is an older item.
        int minute;
    };
    const auto order = [](const QList<Item> &items) {
        QStringList names;
        for (const Item &i : triageSorted<Item>(
                 items, [](const Item &i) { return i.ack; },
                 [](const Item &i) { return QDateTime(QDate(2026, 3, 2), QTime(9, i.minute), Qt::UTC); }))
            names.append(i.name);
        return names.join(u' ');
    };
    EXPECT_EQ(order({}), u""_s);
    EXPECT_EQ(order({{u"a"_s, false, 30}, {u"b"_s, false, 10}, {u"c"_s, false, 20}}), u"b c a"_s) << "oldest first";
    // "a" started at 9:01 and "b" at 9:50, so age alone would put "a" first. The acknowledged flag
    // outranks age.
    EXPECT_EQ(order({{u"a"_s, true, 1}, {u"b"_s, false, 50}}), u"b a"_s) << "unacknowledged first";
    // "a" and "c" are unacknowledged and both start at 9:05, so they keep their input order. Among
    // the acknowledged, "d" at 9:01 precedes "b" at 9:05, which shows that age also sorts inside
    // that group.
    EXPECT_EQ(order({{u"a"_s, false, 5}, {u"b"_s, true, 5}, {u"c"_s, false, 5}, {u"d"_s, true, 1}}), u"a c d b"_s)
        << "stable for equal starts";
}

// Entries tied to a panel have keys starting "p:", those shown for an alert alone "a:". The first
// build checks the whole order and the card, the second what an acknowledgement changes in the
// same state.
TEST(AlarmBand, GroupsInOrderAndThePromotedCard)
{
    Plant p;
    p.readings = {{1, fx::reading(H::alarm, 95, 80)}, {2, fx::reading(H::alarm, 12, 10)},
                  {3, fx::reading(H::warning, 70, 60)}, {4, fx::reading(H::alarm, 50, 40)}};
    // The list is not in display order: alert 12 on panel 2 started at 9:10, before alert 11 on
    // panel 1 at 9:30, so panel 2 must come first and become the card.
    p.alerts = {onCall(fx::alert(u"11"_s, S::critical, 1, false, QTime(9, 30))),
                onCall(fx::alert(u"12"_s, S::critical, 2, false, QTime(9, 10))),
                onCall(fx::alert(u"13"_s, S::warning, 3)),
                fx::alert(u"grafana-x"_s, S::critical),
                fx::alert(u"g2"_s, S::warning),
                fx::alert(u"n1"_s, S::info)};
    // Panel 4 is in alarm without an alert: the breach band shows it, not this one.
    AlarmBandState state;
    AlarmBandView view = state.build(p.inputs());
    // Critical entries come first, then warnings, then the notice. Within a severity the panel
    // entries precede those without a panel: "grafana-x" has the default, older start and still
    // follows both pumps' and boiler's panel entries.
    EXPECT_EQ(keysOf(view), (QStringList{u"band-p:2*"_s, u"band-p:1"_s, u"band-a:grafana-x"_s, u"band-p:3"_s,
                                         u"band-a:g2"_s, u"band-a:n1"_s}));
    EXPECT_TRUE(view.criticalTone);
    // Three critical entries, two warnings and one notice. Panel 4 adds nothing, since it has no
    // alert.
    EXPECT_EQ(view.count, 6);
    // The notice is counted twice: it is one of the six unacknowledged entries and is named again
    // as the notice.
    EXPECT_EQ(view.subtitle, u"6 unacknowledged · 1 notice"_s);
    EXPECT_TRUE(view.twoColumns);

    const AlarmBandEntry &card = view.display[0].entry;
    EXPECT_EQ(card.cardFields.badge, u"CRITICAL"_s);
    EXPECT_EQ(card.cardFields.layout, ds::AlarmCardLayout::split);
    // Index 1 is alert 12, the one behind the card.
    EXPECT_EQ(card.cardFields.onset, u"Onset "_s + ds::KorvoFormats::clockTime(p.alerts[1].startsAt));
    // The limit comes from panel 2's reading, built as value 12 over limit 10.
    EXPECT_EQ(card.cardFields.limitValue, 10);
    EXPECT_EQ(card.ackFingerprint, u"12"_s);
    // The target holds the dashboard and the panel id, so the drill lands on the card's own panel.
    EXPECT_EQ(card.open, (AlarmBandOpen{AlarmBandOpen::Kind::drillPanel, fx::uid, 2}));
    // The card's supporting metrics leave out the panels with rows of their
    // own; panel 4's breach has no alert, so it is not marked as in alarm.
    ASSERT_EQ(card.cardFields.supporting.size(), 1);
    EXPECT_EQ(card.cardFields.supporting[0].label, u"CHILLER"_s);
    EXPECT_FALSE(card.cardFields.supporting[0].inAlarm);

    // Acknowledging the card's alert moves it behind every unacknowledged critical breach.
    p.alerts[1].acknowledged = true;
    // The name and time are what the row's attribution text is made from, so both are set along
    // with the flag.
    p.alerts[1].ackBy = u"Kim"_s;
    p.alerts[1].ackAt = kNow;
    view = state.build(p.inputs());
    // Panel 1 takes over as the card although its alert is twenty minutes younger. Panel 2 keeps
    // its key and turns into a row; it does not play out, because the entry itself never went
    // away.
    EXPECT_EQ(keysOf(view).mid(0, 2), (QStringList{u"band-p:1*"_s, u"band-p:2"_s}));
    const AlarmBandRow &row = view.display[1].entry.row;
    EXPECT_TRUE(row.acknowledged);
    EXPECT_EQ(row.attribution, ds::KorvoFormats::ackAttribution(kNow, u"Kim"_s));
    EXPECT_EQ(view.display[1].entry.ackFingerprint, std::nullopt) << "acknowledged: no control";
    // One fewer than before, while the notice part stays the same.
    EXPECT_EQ(view.subtitle, u"5 unacknowledged · 1 notice"_s);
}

// Each alert in this test differs in one respect that changes its row: no panel, shelved and
// muted, or set on another dashboard. The rows are then read by index from the display list.
TEST(AlarmBand, RowFieldsAndActions)
{
    Plant p;
    p.readings = {{1, fx::reading(H::alarm, 95, 80)}, {3, fx::reading(H::warning, 70, 60)}};
    // It has an on-call id but no panel, so it can be acknowledged but not opened.
    Alert noPanel = onCall(fx::alert(u"21"_s, S::critical));
    noPanel.summary = u"Feed pressure low"_s;
    Alert shelvedMuted = fx::alert(u"g-9"_s, S::warning);
    // Eight hours after kNow, so the shelving is still running when the view is built.
    shelvedMuted.silenceEndsAt = QDateTime(QDate(2026, 3, 2), QTime(18, 0), Qt::UTC);
    // The same address as the inputs' "me", which is what makes the stamp say "by you".
    shelvedMuted.silenceCreatedBy = u"me@plant.example"_s;
    // The alert name is what the mute key "rule:LowFlow" below matches.
    shelvedMuted.labels = {{u"alertname"_s, u"LowFlow"_s}};
    Alert otherDashboard = fx::alert(u"g-10"_s, S::critical);
    otherDashboard.dashboardUid = u"filtration"_s;
    // Panel 7 is not one of the Plant's panels. The entry is therefore keyed by its alert, yet it
    // can still open panel 7 on the other dashboard.
    otherDashboard.panelId = 7;
    p.alerts = {onCall(fx::alert(u"11"_s, S::critical, 1)), onCall(fx::alert(u"13"_s, S::warning, 3)), noPanel,
                shelvedMuted, otherDashboard};

    AlarmBandInputs in = p.inputs();
    in.muteKeys = {u"rule:LowFlow"_s};
    AlarmBandState state;
    const AlarmBandView view = state.build(in);
    // Stops the test here if the order is off, because the checks below index display[1] to
    // display[4]. Alerts 21 and g-10 have equal starts and keep their input order.
    ASSERT_EQ(keysOf(view), (QStringList{u"band-p:1*"_s, u"band-a:21"_s, u"band-a:g-10"_s, u"band-p:3"_s,
                                         u"band-a:g-9"_s}));

    const AlarmBandEntry &critical = view.display[1].entry;
    EXPECT_EQ(critical.row.title, u"Rule 21"_s);
    EXPECT_EQ(critical.row.detail, u"Feed pressure low"_s);
    // Measured from the inputs' "now", 10:00, and not from the system clock.
    EXPECT_EQ(critical.row.age, ds::KorvoFormats::durationWord(std::chrono::hours(1)));
    EXPECT_FALSE(critical.row.warning);
    EXPECT_EQ(critical.open.kind, AlarmBandOpen::Kind::none) << "no dashboard uid: no open action";
    EXPECT_EQ(critical.ackFingerprint, u"21"_s);
    EXPECT_EQ(critical.row.layout, ds::AlarmRowLayout::ledger);
    // A row that is neither shelved nor muted carries its start time alone, with -1 in place of an
    // icon index.
    EXPECT_EQ(critical.row.statuses,
              (QList<ds::AlarmRowStatus>{{u"since "_s + ds::KorvoFormats::clockTime(noPanel.startsAt), -1}}));

    const AlarmBandEntry &elsewhere = view.display[2].entry;
    // The uid is the alert's own dashboard, not the one passed in the inputs.
    EXPECT_EQ(elsewhere.open, (AlarmBandOpen{AlarmBandOpen::Kind::drillPanel, u"filtration"_s, 7}));
    EXPECT_EQ(elsewhere.ackFingerprint, std::nullopt) << "not from the on-call service";

    const AlarmBandEntry &warningPanel = view.display[3].entry;
    EXPECT_TRUE(warningPanel.row.warning);
    // The warning reading of 70 is judged against its own limit of 60, and the text is formatted
    // by the reading so that it matches the panel's unit.
    EXPECT_EQ(warningPanel.row.limitText, fx::reading(H::warning, 70, 60).comparedLimitText(60));
    EXPECT_EQ(warningPanel.row.direction, ds::BreachDirection::above);

    // Shelved stamp first, then "Muted for you".
    const QList<ds::AlarmRowStatus> statuses = view.display[4].entry.row.statuses;
    // Guards the two indexed reads below.
    ASSERT_EQ(statuses.size(), 3);
    EXPECT_EQ(statuses[1].label,
              u"Shelved by you until "_s + ds::KorvoFormats::clockTime(*shelvedMuted.silenceEndsAt));
    EXPECT_EQ(statuses[2].label, u"Muted for you"_s);
    EXPECT_GE(statuses[2].icon, 0);
}

// The stack differs from the ledger in its texts and targets as well as in its look, so this test
// checks the same kinds of field as the ledger tests with other expected values.
TEST(AlarmBand, StackLayoutOnTheBoard)
{
    Plant p;
    // Panel 2 gets no limit on purpose; the row checks further down depend on it.
    p.readings = {{1, fx::reading(H::alarm, 95, 80)}, {2, fx::reading(H::alarm, 12)}};
    // Alert 12 starts half an hour after alert 11, which keeps panel 1 as the card.
    p.alerts = {onCall(fx::alert(u"11"_s, S::critical, 1)), onCall(fx::alert(u"12"_s, S::critical, 2, false,
                                                                              QTime(9, 30))),
                fx::alert(u"n1"_s, S::info)};
    AlarmBandInputs in = p.inputs(AlarmBandLayout::stack);
    in.hasDrillPanel = false;
    AlarmBandState state;
    AlarmBandView view = state.build(in);
    EXPECT_EQ(keysOf(view), (QStringList{u"band-p:1*"_s, u"band-p:2"_s})) << "no info tier on the board";
    EXPECT_EQ(view.stackTitle, u"ACTIVE ALARMS (2)"_s);
    EXPECT_FALSE(view.split) << "only critical entries: the title alone";
    const AlarmBandCard &card = view.display[0].entry.cardFields;
    // The ledger's card says "CRITICAL" for the same severity.
    EXPECT_EQ(card.badge, u"ALARM"_s);
    EXPECT_EQ(card.layout, ds::AlarmCardLayout::stacked);
    EXPECT_FALSE(card.ornament.isEmpty());
    // The ledger's card does carry an onset text.
    EXPECT_TRUE(card.onset.isEmpty());
    // Without a limit: "—", above, no breach index.
    const AlarmBandRow &row = view.display[1].entry.row;
    EXPECT_EQ(row.limitText, u"—"_s);
    EXPECT_EQ(row.direction, ds::BreachDirection::above);
    EXPECT_EQ(row.breachIndex, -1);
    EXPECT_TRUE(row.sparkline);
    EXPECT_EQ(view.display[1].entry.open.kind, AlarmBandOpen::Kind::drill) << "the board opens the overview";

    // A first warning entry, so the stack now has two severities to tell apart.
    p.alerts.append(fx::alert(u"g1"_s, S::warning));
    in = p.inputs(AlarmBandLayout::stack);
    in.hasDrillPanel = false;
    view = state.build(in);
    // The split needs both critical and warning entries; with two critical ones alone it was off
    // above.
    EXPECT_TRUE(view.split);
    EXPECT_EQ(view.criticalCount, 2);
    EXPECT_EQ(view.warningCount, 1);
    // In the stack the age is given as a start time, where the ledger row shows a duration.
    EXPECT_EQ(view.display.last().entry.row.age, u"Since "_s + ds::KorvoFormats::clockTime(p.alerts.last().startsAt));
}

// The state remembers panel levels from one build to the next, and the card erupts only when that
// memory holds a lower level for its panel. The builds must therefore run in this order on one
// state.
TEST(AlarmBand, EruptsOnlyAfterAnEarlierLevelBelowAlarm)
{
    Plant p;
    p.alerts = {onCall(fx::alert(u"11"_s, S::critical, 1))};
    p.readings = {{1, fx::reading(H::alarm, 95, 80)}};
    AlarmBandState first;
    // With no earlier build there is no level to compare with, so a page opened during an alarm
    // stays still.
    EXPECT_FALSE(first.build(p.inputs()).display[0].entry.cardFields.erupt) << "first build";

    AlarmBandState state;
    // The alert is critical already at this point and only the reading is below alarm. It is the
    // panel's level, not the alert's severity, that makes the next build erupt.
    p.readings = {{1, fx::reading(H::warning, 75, 70)}};
    (void)state.build(p.inputs());
    p.readings = {{1, fx::reading(H::alarm, 95, 80)}};
    EXPECT_TRUE(state.build(p.inputs()).display[0].entry.cardFields.erupt) << "warning, then critical";
    // The previous build recorded the alarm level, so the change is reported once.
    EXPECT_FALSE(state.build(p.inputs()).display[0].entry.cardFields.erupt) << "still critical";

    // A panel never seen before does not erupt.
    p.panels.append(fx::panel(9, u"New"_s));
    // Replaces the whole map, so panel 9 is the only one with a reading and was in none of the
    // earlier snapshots.
    p.readings = {{9, fx::reading(H::alarm, 95, 80)}};
    // The alert moves along with the reading; without it panel 9 would not be the card in this
    // band.
    p.alerts = {onCall(fx::alert(u"19"_s, S::critical, 9))};
    EXPECT_FALSE(state.build(p.inputs()).display[0].entry.cardFields.erupt);
}

// An entry missing from the new inputs stays in the display, marked as leaving, until leavingDone
// is called with its key. The steps build on each other in one state, so their order matters.
TEST(AlarmBand, LeavingEntriesPlayOutAndReappear)
{
    Plant p;
    // The default start is earlier than 9:05 and 9:10, so the triage order is a, b, c.
    const Alert a = fx::alert(u"a"_s, S::critical);
    const Alert b = fx::alert(u"b"_s, S::critical, std::nullopt, false, QTime(9, 5));
    const Alert c = fx::alert(u"c"_s, S::critical, std::nullopt, false, QTime(9, 10));
    p.alerts = {a, b, c};
    AlarmBandState state;
    (void)state.build(p.inputs());

    // Dropping the middle entry shows that the place is kept; dropping the last could not tell it
    // from appending.
    p.alerts = {a, c};
    AlarmBandView view = state.build(p.inputs());
    EXPECT_EQ(keysOf(view), (QStringList{u"band-a:a"_s, u"band-leaving-a:b"_s, u"band-a:c"_s}))
        << "plays out from its old place";
    EXPECT_TRUE(view.display[1].leaving);
    // An entry that is leaving is still drawn but no longer counted.
    EXPECT_EQ(view.count, 2);

    // A rebuild while it leaves keeps it once; then it reappears as a normal entry.
    view = state.build(p.inputs());
    // A second build without "b" must neither add it again nor end it early.
    EXPECT_EQ(keysOf(view).size(), 3);
    p.alerts = {a, b, c};
    view = state.build(p.inputs());
    EXPECT_EQ(keysOf(view), (QStringList{u"band-a:a"_s, u"band-a:b"_s, u"band-a:c"_s}));
    // Takes the entry's key without the "band-" or "band-leaving-" prefix, and returns false if
    // that entry is not leaving.
    EXPECT_FALSE(state.leavingDone(u"a:b"_s)) << "no longer leaving";

    // Played out: gone.
    p.alerts = {a};
    view = state.build(p.inputs());
    EXPECT_EQ(keysOf(view), (QStringList{u"band-a:a"_s, u"band-leaving-a:b"_s, u"band-leaving-a:c"_s}));
    EXPECT_TRUE(state.leavingDone(u"a:b"_s));
    // The current view is updated by leavingDone itself, with no further build.
    EXPECT_EQ(keysOf(state.current()), (QStringList{u"band-a:a"_s, u"band-leaving-a:c"_s}));
    EXPECT_TRUE(state.leavingDone(u"a:c"_s));

    // The last one leaving keeps the band up until it has played out.
    p.alerts = {};
    view = state.build(p.inputs());
    // Nothing is live and the count is 0, yet "a" is still playing out, so the band may not vanish
    // under it.
    EXPECT_FALSE(view.empty);
    EXPECT_EQ(view.count, 0);
    EXPECT_TRUE(state.leavingDone(u"a:a"_s));
    EXPECT_TRUE(state.current().empty);

    // With animations off, removed entries go at once.
    p.alerts = {a, b};
    (void)state.build(p.inputs());
    p.alerts = {a};
    AlarmBandInputs still = p.inputs();
    // Set on the inputs and not on the state, so it takes effect with the very build that drops
    // "b".
    still.animationsDisabled = true;
    EXPECT_EQ(keysOf(state.build(still)), (QStringList{u"band-a:a"_s}));
}

TEST(AlarmBand, TheCardsAlertResolvesTheNextBecomesTheCard)
{
    Plant p;
    p.readings = {{1, fx::reading(H::alarm, 95, 80)}, {2, fx::reading(H::alarm, 12, 10)}};
    // The half hour between the starts fixes which panel is the card at first.
    p.alerts = {onCall(fx::alert(u"11"_s, S::critical, 1, false, QTime(9, 0))),
                onCall(fx::alert(u"12"_s, S::critical, 2, false, QTime(9, 30)))};
    AlarmBandState state;
    EXPECT_EQ(keysOf(state.build(p.inputs())), (QStringList{u"band-p:1*"_s, u"band-p:2"_s}));

    // The card's alert resolves while the panel still reads alarm: panel 1
    // has no alert any more (the breach band's now), panel 2 is the card, and
    // the old card plays out from its place as a card.
    p.alerts.removeFirst();
    const AlarmBandView view = state.build(p.inputs());
    // Panel 1 keeps its star while leaving, so two cards are shown at once and the old one does
    // not shrink to a row before it goes.
    EXPECT_EQ(keysOf(view), (QStringList{u"band-leaving-p:1*"_s, u"band-p:2*"_s}));
    // Becoming the card is not a change of level: panel 2 was recorded in alarm by the first
    // build.
    EXPECT_FALSE(view.display[1].entry.cardFields.erupt) << "it was in alarm before";
    EXPECT_EQ(view.count, 1);
    EXPECT_FALSE(view.twoColumns) << "cards only";
    EXPECT_TRUE(state.leavingDone(u"p:1"_s));
    EXPECT_EQ(keysOf(state.current()), (QStringList{u"band-p:2*"_s}));
}

// Tells "not known yet" apart from "known to be empty". Both give an empty view, but only the
// second ends the first build.
TEST(AlarmBand, EmptyUntilSomethingIsKnown)
{
    AlarmBandState state;
    AlarmBandInputs in;
    EXPECT_TRUE(state.build(in).empty);
    EXPECT_TRUE(state.firstBuild()) << "nothing changes before the first data";

    // An empty list is an answer, unlike the unset alerts of the default inputs.
    in.alerts = QList<Alert>{};
    EXPECT_TRUE(state.build(in).empty);
    EXPECT_FALSE(state.firstBuild());
}

// Two columns need three things together: a card, at least one row beside it, and the large size.
// The test adds or removes them one at a time.
TEST(AlarmBand, LedgerSubtitleAndColumns)
{
    // The first number is the unacknowledged entries, the second the notices. Zero unacknowledged
    // becomes "all acknowledged", and zero notices drops that part with its separator.
    EXPECT_EQ(ledgerSubtitle(2, 1), u"2 unacknowledged · 1 notice"_s);
    EXPECT_EQ(ledgerSubtitle(0, 2), u"all acknowledged · 2 notices"_s);
    EXPECT_EQ(ledgerSubtitle(1, 0), u"1 unacknowledged"_s);
    EXPECT_EQ(ledgerSubtitle(0, 0), u"all acknowledged"_s);

    Plant p;
    // Neither alert has a panel, so both are rows and there is no card.
    p.alerts = {fx::alert(u"a"_s, S::critical), fx::alert(u"b"_s, S::warning)};
    AlarmBandState state;
    AlarmBandView view = state.build(p.inputs());
    EXPECT_FALSE(view.twoColumns) << "only rows: one column";
    EXPECT_TRUE(view.criticalTone);

    p.readings = {{1, fx::reading(H::alarm, 95, 80)}};
    // A critical alert on an alarming panel supplies the card, while "a" and "b" stay as rows.
    p.alerts.append(fx::alert(u"11"_s, S::critical, 1));
    EXPECT_TRUE(state.build(p.inputs()).twoColumns);
    AlarmBandInputs medium = p.inputs();
    medium.large = false;
    EXPECT_FALSE(state.build(medium).twoColumns);

    p.alerts = {fx::alert(u"b"_s, S::warning)};
    p.readings.clear();
    // The critical entries of the previous build are still playing out in this state, so the tone
    // follows the live entries alone.
    EXPECT_FALSE(state.build(p.inputs()).criticalTone) << "warning tone";
}

// Of seven panels only 2, 5 and 6 may remain: 1 is the card's own, 3 is excluded by the caller, 4
// has lost its reading, and 7 is a time series without one.
TEST(AlarmBand, SupportingMetricsOfTheCardsGroup)
{
    QList<Panel> panels;
    for (int i = 1; i <= 6; ++i)
        panels.append(fx::panel(i, u"m"_s + QString::number(i)));
    panels.append(fx::panel(7, u"trend"_s, u"timeseries"_s));
    QMap<int, PanelReading> readings;
    for (int i = 1; i <= 6; ++i)
        readings.insert(i, fx::reading(H::healthy, i));
    // Insert replaces the healthy reading already stored under 2, giving value 2 over limit 1.
    readings.insert(2, fx::reading(H::alarm, 2, 1));
    readings.remove(4);
    const OverviewSnapshot snap = fx::snapshot(panels, readings);
    // The alert is what lets panel 2 be marked as in alarm; a breach without one is not marked, as
    // the card test above shows.
    const QList<Alert> alerts = {fx::alert(u"x"_s, S::critical, 2)};
    const AlarmConditions conditions = buildAlarmConditions(&snap, alerts, fx::uid);

    const QList<ds::SupportingMetric> metrics = supportingMetrics(snap, 1, {3}, conditions, Qt::white);
    ASSERT_EQ(metrics.size(), 3);
    EXPECT_EQ(metrics[0].label, u"M2"_s);
    EXPECT_TRUE(metrics[0].inAlarm);
    EXPECT_EQ(metrics[1].label, u"M5"_s) << "3 excluded, 4 without a reading";
    EXPECT_FALSE(metrics[1].inAlarm);
    EXPECT_EQ(metrics[2].label, u"M6"_s);
    // Panel 99 is not on the dashboard, so there is no group to take metrics from.
    EXPECT_TRUE(supportingMetrics(snap, 99, {}, conditions, Qt::white).isEmpty()) << "in no group";
}

} // namespace
} // namespace korvo
