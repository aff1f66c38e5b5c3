// The hero's verdict: headline, kind and sentence for every standing of the
// site's alerts, and when the last alert was resolved.
#include "features/alerts/state/alarmverdict.h"

#include "clock/pinnedzone.h"
#include "heroalerts.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {


// One unstressed phrase. The flag takes part in the comparison with the verdict's phrases: in the
// tables below it is true on alert names and false on the text around them.
QList<AlarmVerdictPhrase> plain(const QString &text) { return {{false, text}}; }

// Every test passes its own now instead of reading the system clock, so the relative wording
// (today, yesterday, hours in) comes out the same on each run.
class AlarmVerdicts : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and now and epoch
    // below are built in local time.
    PinnedZone zone;
    // Wednesday 4 March 2026, 10:00 local.
    const QDateTime now = localAt(2026, 3, 4, 10, 0);
    // Stands for a start time that is not known. An alert that starts here gets no elapsed time in
    // its sentence, just its name and a full stop.
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
};

} // namespace

TEST_F(AlarmVerdicts, NothingActive)
{
    struct Case {
        const char *what;
        int unwatched;
        // Two different ways to have no time: nullopt is an absent value, while QDateTime() is a
        // present but invalid one. Both must lead to the short sentence without a resolve time.
        std::optional<QDateTime> resolved;
        AlarmVerdictKind kind;
        QString headline;
        QString sentence;
    };
    // The split between today and yesterday is local midnight, not 24 hours. With now at 10:00 on
    // the 4th, 00:05 that day gives a bare time, while 23:50 on the 3rd, barely ten hours back,
    // already reads as yesterday. An unwatched count above zero turns the kind from allClear to
    // quiet, and its sentence leaves the resolve time out even when one is passed.
    const Case cases[] = {
        {"no resolve time", 0, std::nullopt, AlarmVerdictKind::allClear, u"All clear"_s, u"No active alerts"_s},
        {"an invalid resolve time counts as none", 0, QDateTime(), AlarmVerdictKind::allClear, u"All clear"_s,
         u"No active alerts"_s},
        {"resolved today", 0, localAt(2026, 3, 4, 0, 5), AlarmVerdictKind::allClear, u"All clear"_s,
         u"Nothing standing. Last alert resolved 12:05 AM."_s},
        {"resolved 23:50 yesterday", 0, localAt(2026, 3, 3, 23, 50), AlarmVerdictKind::allClear, u"All clear"_s,
         u"Nothing standing. Last alert resolved yesterday at 11:50 PM."_s},
        // 22:50 UTC on the 3rd is 23:50 local: yesterday, on the local calendar.
        {"a UTC resolve time", 0, QDateTime(QDate(2026, 3, 3), QTime(22, 50), Qt::UTC), AlarmVerdictKind::allClear,
         u"All clear"_s, u"Nothing standing. Last alert resolved yesterday at 11:50 PM."_s},
        {"resolved earlier", 0, localAt(2026, 3, 2, 13, 7), AlarmVerdictKind::allClear, u"All clear"_s,
         u"Nothing standing. Last alert resolved Mon Mar 2 at 1:07 PM."_s},
        {"one unwatched reading", 1, localAt(2026, 3, 4, 0, 5), AlarmVerdictKind::quiet, u"No active alarms"_s,
         u"No active alerts. 1 reading is outside limits with no rule watching them."_s},
        {"two unwatched readings", 2, std::nullopt, AlarmVerdictKind::quiet, u"No active alarms"_s,
         u"No active alerts. 2 readings are outside limits with no rule watching them."_s},
    };
    for (const Case &c : cases) {
        // With an empty alert list, the unwatched count and the resolve time alone decide the
        // verdict.
        const AlarmVerdict v = alarmVerdict({}, c.unwatched, c.resolved, now, {});
        EXPECT_EQ(v.kind, c.kind) << c.what;
        EXPECT_EQ(v.headline, c.headline) << c.what;
        EXPECT_EQ(v.phrases, plain(c.sentence)) << c.what;
    }
}

// The kind is standing while the worst severity present has an unacknowledged alert. The headline
// counts those alerts, and the sentence names the first of them in list order.
TEST_F(AlarmVerdicts, StandingNamesTheWorstUnacknowledged)
{
    // 2 h 10 min before now, so 07:50. The expected text is "2 h in" because elapsed time is cut
    // down to its largest whole unit, not rounded or split.
    const QDateTime started = now.addSecs(-(2 * 3600 + 600));
    struct Case {
        const char *what;
        QList<Alert> alerts;
        // Keys of the alerts that have a row below the hero. The sentence may point at a row to
        // acknowledge when the alert is in this set and is also on call.
        QSet<QString> shown;
        QString headline;
        QList<AlarmVerdictPhrase> phrases;
    };
    // The count ignores lower severities and acknowledged alerts: three warnings and an info give
    // "3 warnings", and two criticals with one acknowledged give the singular headline. The
    // elapsed units step from "<1 min" (30 s) through "1 min" (90 s) and "2 h" to "3 d".
    const Case cases[] = {
        {"one critical from the epoch, no on-call number",
         {heroAlert(u"Chlorine low"_s, AlertSeverity::critical, epoch)},
         {u"fp-Chlorine low"_s},
         u"Critical alarm standing"_s,
         {{true, u"Chlorine low"_s}, {false, u"."_s}}},
        {"one critical on call, shown below",
         {heroAlert(u"Chlorine low"_s, AlertSeverity::critical, started, false, 7)},
         {u"7"_s},
         u"Critical alarm standing"_s,
         {{true, u"Chlorine low"_s}, {false, u", 2 h in — acknowledge below."_s}}},
        {"on call but not shown below",
         {heroAlert(u"Chlorine low"_s, AlertSeverity::critical, started, false, 7)},
         {},
         u"Critical alarm standing"_s,
         {{true, u"Chlorine low"_s}, {false, u", 2 h in."_s}}},
        {"three warnings: the first one is named",
         {heroAlert(u"Turbidity"_s, AlertSeverity::warning, now.addSecs(-90)),
          heroAlert(u"Pressure"_s, AlertSeverity::warning, started),
          heroAlert(u"Flow"_s, AlertSeverity::warning, started), heroAlert(u"Note"_s, AlertSeverity::info, started)},
         {},
         u"3 warnings standing"_s,
         {{true, u"Turbidity"_s}, {false, u", 1 min in."_s}}},
        {"two criticals, one acknowledged: k counts the unacknowledged",
         {heroAlert(u"Pump 2 trip"_s, AlertSeverity::critical, now.addSecs(-30)),
          heroAlert(u"Level"_s, AlertSeverity::warning, started),
          heroAlert(u"Chlorine"_s, AlertSeverity::critical, started, true, 3)},
         {},
         u"Critical alarm standing"_s,
         {{true, u"Pump 2 trip"_s}, {false, u", <1 min in."_s}}},
        {"two unacknowledged criticals",
         {heroAlert(u"A"_s, AlertSeverity::critical, started), heroAlert(u"B"_s, AlertSeverity::critical, started)},
         {},
         u"2 critical alarms standing"_s,
         {{true, u"A"_s}, {false, u", 2 h in."_s}}},
        {"one info",
         {heroAlert(u"Note"_s, AlertSeverity::info, now.addDays(-3))},
         {},
         u"Info notice standing"_s,
         {{true, u"Note"_s}, {false, u", 3 d in."_s}}},
        {"two infos",
         {heroAlert(u"N1"_s, AlertSeverity::info, started), heroAlert(u"N2"_s, AlertSeverity::info, started)},
         {},
         u"2 info notices standing"_s,
         {{true, u"N1"_s}, {false, u", 2 h in."_s}}},
        {"one warning",
         {heroAlert(u"Level"_s, AlertSeverity::warning, started)},
         {},
         u"Warning standing"_s,
         {{true, u"Level"_s}, {false, u", 2 h in."_s}}},
    };
    for (const Case &c : cases) {
        for (int unwatched : {0, 4}) { // the unwatched count changes nothing while alerts stand
            // A valid resolve time goes into every call and appears in no expected sentence, so
            // the rows also check that standing alerts suppress it.
            const AlarmVerdict v = alarmVerdict(c.alerts, unwatched, localAt(2026, 3, 3, 8, 0), now, c.shown);
            EXPECT_EQ(v.kind, AlarmVerdictKind::standing) << c.what;
            EXPECT_EQ(v.headline, c.headline) << c.what;
            // The joined sentence is added to the message so that a failing row can be read as
            // text.
            EXPECT_EQ(v.phrases, c.phrases) << c.what << ": " << v.sentence().toStdString();
        }
    }
}

// An alerting-service fingerprint made of digits is no on-call alert: its
// row offers no acknowledgement, so the sentence does not point at one.
TEST_F(AlarmVerdicts, DigitsAloneDoNotMakeAnOnCallAlert)
{
    // The epoch start removes the elapsed part, which leaves an acknowledgement hint as the one
    // thing that could follow the name.
    Alert a = heroAlert(u"Pressure"_s, AlertSeverity::critical, epoch);
    a.fingerprint = u"4242"_s;
    // The fingerprint is in the shown set, so the missing on-call number is all that keeps the
    // hint away.
    const AlarmVerdict v = alarmVerdict({a}, 0, std::nullopt, now, {u"4242"_s});
    EXPECT_EQ(v.sentence(), u"Pressure."_s);
}

// The kind turns to acknowledged once every alert of the worst severity is acknowledged, even if a
// milder one is still open. The sentence then ends either with that open alert or with the note
// that nothing is left.
TEST_F(AlarmVerdicts, AcknowledgedGroups)
{
    const QDateTime started = now.addSecs(-3600);
    Alert first = heroAlert(u"Chlorine low"_s, AlertSeverity::critical, started, true, 11);
    first.ackBy = u"dana@plant.example"_s;
    first.ackAt = QDateTime(QDate(2026, 3, 4), QTime(8, 15), Qt::UTC); // 9:15 AM local
    // Has neither an acknowledging person nor a time, so its middle phrase shrinks to " ·
    // Acknowledged · ".
    Alert second = heroAlert(u"Pump 1 trip"_s, AlertSeverity::critical, started, true, 12);
    Alert unackedWarning = heroAlert(u"Turbidity high"_s, AlertSeverity::warning, started);
    Alert ackedWarning = heroAlert(u"Level"_s, AlertSeverity::warning, started, true, 13);
    // A time without a person: the phrase falls back to "Acknowledged" but keeps 9:40 AM.
    ackedWarning.ackAt = localAt(2026, 3, 4, 9, 40);

    struct Case {
        const char *what;
        QList<Alert> alerts;
        QString headline;
        QList<AlarmVerdictPhrase> phrases;
    };
    // In the second row the open warning comes before the acknowledged critical, so the verdict
    // has to choose its subject by severity and not by list position. The closing note is a phrase
    // of its own, which lets the name of the worst open alert take its place as a stressed phrase.
    const Case cases[] = {
        {"two acknowledged criticals and nothing else",
         {first, second},
         u"2 critical alarms acknowledged"_s,
         {{true, u"Chlorine low"_s},
          {false, u" · Acked by dana@plant.example · 9:15 AM · "_s},
          {false, u"nothing left to acknowledge."_s}}},
        {"an acknowledged critical, a warning still standing (list order: unacknowledged first)",
         {unackedWarning, second},
         u"Critical acknowledged"_s,
         {{true, u"Pump 1 trip"_s},
          {false, u" · Acknowledged · "_s},
          {true, u"Turbidity high"_s},
          {false, u" is the worst unacknowledged alarm."_s}}},
        {"one acknowledged warning with a time only",
         {ackedWarning},
         u"Warning acknowledged"_s,
         {{true, u"Level"_s}, {false, u" · Acknowledged · 9:40 AM · "_s}, {false, u"nothing left to acknowledge."_s}}},
        {"two acknowledged infos",
         {heroAlert(u"N1"_s, AlertSeverity::info, started, true), heroAlert(u"N2"_s, AlertSeverity::info, started, true)},
         u"2 info notices acknowledged"_s,
         {{true, u"N1"_s}, {false, u" · Acknowledged · "_s}, {false, u"nothing left to acknowledge."_s}}},
    };
    for (const Case &c : cases) {
        // The shown set is empty, since no expected sentence here points at a row.
        const AlarmVerdict v = alarmVerdict(c.alerts, 0, std::nullopt, now, {});
        EXPECT_EQ(v.kind, AlarmVerdictKind::acknowledged) << c.what;
        EXPECT_EQ(v.headline, c.headline) << c.what;
        EXPECT_EQ(v.phrases, c.phrases) << c.what << ": " << v.sentence().toStdString();
    }
}

// Checks the three forms directly at their edges: a bare time for today, "yesterday at", and a day
// name with the date for anything older.
TEST_F(AlarmVerdicts, ResolvedWhenOnTheLocalCalendar)
{
    EXPECT_EQ(resolvedWhen(localAt(2026, 3, 4, 9, 59), now), u"9:59 AM"_s);
    // The first minute of yesterday, 34 hours before now, still counts as yesterday; the next line
    // goes one minute further back and gets the date form.
    EXPECT_EQ(resolvedWhen(localAt(2026, 3, 3, 0, 0), now), u"yesterday at 12:00 AM"_s);
    EXPECT_EQ(resolvedWhen(localAt(2026, 3, 2, 23, 59), now), u"Mon Mar 2 at 11:59 PM"_s);
    // Across a month: 28 February is the day before 1 March.
    EXPECT_EQ(resolvedWhen(localAt(2026, 2, 28, 12, 0), localAt(2026, 3, 1, 9, 0)), u"yesterday at 12:00 PM"_s);
    // Same day and month, one year earlier: it must not pass for today. The text carries no year,
    // so the weekday is the one sign of the difference.
    EXPECT_EQ(resolvedWhen(localAt(2025, 3, 4, 9, 0), now), u"Tue Mar 4 at 9:00 AM"_s);
}
