// The timeline's events and the rows its card shows, under a pinned zone.
#include "features/alerts/state/alerttimeline.h"
#include "features/alerts/state/timelinerows.h"

#include "clock/pinnedzone.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Wednesday 4 March 2026, 14:00 local (13:00 UTC).
QDateTime nowUtc()
{
    // Every relative time in these tests hangs on this fixed instant, passed in as the current
    // time, so no result depends on the clock of the machine.
    return QDateTime(QDate(2026, 3, 4), QTime(13, 0), Qt::UTC);
}

// Takes seconds, so callers can pass hours or minutes, which convert without loss: ago(90min)
// subtracts 5400 s and gives 11:30 UTC.
QDateTime ago(std::chrono::seconds s)
{
    return nowUtc().addSecs(-s.count());
}

// Sets only what a fire needs. Acknowledgement and silence are added by the tests that want those
// events, since each of them makes buildAlertTimeline derive a further event from the same alert.
Alert alertOf(const QString &id, const QString &name, AlertSeverity severity, const QDateTime &startsAt)
{
    Alert a;
    a.fingerprint = id;
    a.alertname = name;
    a.severity = severity;
    a.startsAt = startsAt;
    return a;
}

// The id and name are optional because history may lack them; tests leave them out to see what is
// filled in from a standing alert. The fromHistory mark tells these events from the ones derived
// from alerts.
AlertTimelineEvent historyEvent(AlertTimelineKind kind, const QDateTime &at, std::optional<QString> id = {},
                                std::optional<QString> name = {})
{
    AlertTimelineEvent e;
    e.kind = kind;
    e.at = at;
    e.alertId = std::move(id);
    e.name = std::move(name);
    e.fromHistory = true;
    return e;
}

QList<AlertTimelineKind> kindsOf(const QList<AlertTimelineEvent> &events)
{
    QList<AlertTimelineKind> kinds;
    for (const AlertTimelineEvent &e : events)
        kinds.append(e.kind);
    return kinds;
}

qsizetype countOf(const QList<AlertTimelineEvent> &events, AlertTimelineKind kind)
{
    return std::count_if(events.begin(), events.end(), [kind](const AlertTimelineEvent &e) { return e.kind == kind; });
}

class AlertTimeline : public ::testing::Test {
protected:
    // A fixture is built anew for each test, so the zone is pinned before the body runs and stays
    // so until it ends. Day boundaries and clock texts such as "2:00 PM" rest on it.
    PinnedZone zone;
    // The window most tests pass to buildAlertTimeline: it reaches back to 13:00 UTC on 3 March.
    const std::chrono::milliseconds day = 24h;
};

} // namespace

TEST_F(AlertTimeline, AcknowledgementsWithinTwoMinutesAreOne)
{
    // The history's acknowledgement is 90 s (one event) or 121 s (two) before
    // the alert's own; 120 s still counts as the same.
    struct Case {
        int apartS;
        qsizetype acks;
    };
    // The alert's own acknowledgement is at 12:30:00 UTC. The history's lies at 12:28:30, 12:28:00
    // and 12:27:59, so the last pair is one second past the limit and stays two events.
    for (const Case c : {Case{90, 1}, Case{120, 1}, Case{121, 2}}) {
        Alert a = alertOf(u"42"_s, u"Chlorine residual low"_s, AlertSeverity::critical, ago(2h));
        a.acknowledged = true;
        a.ackAt = ago(30min);
        a.ackBy = u"ana.ruiz@plant.example"_s;
        // Carries the alert's id but no name or severity. The id is the link through which the
        // checks below expect those to be filled in, along with the standing and acknowledged
        // states.
        AlertTimelineEvent h = historyEvent(AlertTimelineKind::acknowledged, a.ackAt->addSecs(-c.apartS), u"42"_s);
        h.actor = u"Ana Ruiz"_s;

        const auto events = buildAlertTimeline({a}, {h}, std::nullopt, std::nullopt, nowUtc(), day);
        ASSERT_EQ(countOf(events, AlertTimelineKind::acknowledged), c.acks) << c.apartS;
        // The history's event comes first and is filled in from the standing alert.
        const auto ack = std::find_if(events.begin(), events.end(), [](const AlertTimelineEvent &e) {
            return e.kind == AlertTimelineKind::acknowledged && e.fromHistory;
        });
        ASSERT_NE(ack, events.end());
        EXPECT_EQ(ack->name, u"Chlorine residual low"_s);
        EXPECT_EQ(ack->severity, AlertSeverity::critical);
        EXPECT_EQ(ack->stillStanding, true);
        EXPECT_EQ(ack->acknowledged, true);
        // The history's own actor is kept; the address in ackBy must not replace it when the two
        // events merge.
        EXPECT_EQ(ack->actor, u"Ana Ruiz"_s);
        // Only at 121 s does the alert's own acknowledgement survive beside the history's. Its
        // actor comes from ackBy, cut before the @.
        if (c.acks == 2) {
            const auto derived = std::find_if(events.begin(), events.end(), [](const AlertTimelineEvent &e) {
                return e.kind == AlertTimelineKind::acknowledged && !e.fromHistory;
            });
            ASSERT_NE(derived, events.end());
            EXPECT_EQ(derived->actor, u"ana.ruiz"_s);
            EXPECT_EQ(derived->name, u"Chlorine residual low"_s);
        }
    }
}

TEST_F(AlertTimeline, ShelvingsOfOneRuleWithinTwoMinutesAreOne)
{
    // Three alerts of one rule, shelved at 12:00:00, 12:01:40 and 12:05:00 UTC. The second is 100
    // s after the first and joins it; the third is 200 s after the second and 300 s after the
    // first, so it stands alone.
    Alert a = alertOf(u"1"_s, u"Turbidity high"_s, AlertSeverity::warning, ago(3h));
    a = a.withSilence(ago(1h), u"ops@plant.example"_s, nowUtc().addSecs(3600));
    Alert b = alertOf(u"2"_s, u"Turbidity high"_s, AlertSeverity::warning, ago(3h));
    b = b.withSilence(ago(1h).addSecs(100), u"me@plant.example"_s, nowUtc().addSecs(3600));
    Alert c = alertOf(u"3"_s, u"Turbidity high"_s, AlertSeverity::warning, ago(3h));
    c = c.withSilence(ago(1h).addSecs(300), u"me@plant.example"_s, nowUtc().addSecs(3600));

    // The fourth argument is the user's own address, which turns a matching shelver into "you".
    // The three fires are in the result too, hence the filter below.
    const auto events = buildAlertTimeline({a, b, c}, {}, std::nullopt, u"me@plant.example"_s, nowUtc(), day);
    QList<AlertTimelineEvent> shelved;
    std::copy_if(events.begin(), events.end(), std::back_inserter(shelved),
                 [](const AlertTimelineEvent &e) { return e.kind == AlertTimelineKind::shelved; });
    ASSERT_EQ(shelved.size(), 2);
    // Newest first, so the lone third shelving leads. The merged pair keeps the id and actor of
    // its earliest member: alert 1 and "ops", not alert 2 and "you".
    EXPECT_EQ(shelved[0].alertId, u"3"_s);
    EXPECT_EQ(shelved[0].actor, u"you"_s);
    EXPECT_EQ(shelved[1].alertId, u"1"_s);
    EXPECT_EQ(shelved[1].actor, u"ops"_s);
    EXPECT_EQ(shelved[1].until, nowUtc().addSecs(3600));
}

TEST_F(AlertTimeline, LastResolvedMarker)
{
    // 08:00 UTC, well inside the 24 h window, so only the history passed in decides whether the
    // marker appears.
    const QDateTime lastResolved = ago(5h);
    // No history resolve: the marker.
    auto events = buildAlertTimeline({}, {}, lastResolved, std::nullopt, nowUtc(), day);
    ASSERT_EQ(kindsOf(events), QList<AlertTimelineKind>{AlertTimelineKind::lastResolved});
    // The marker stands for no particular alert and is not a history event, so it must claim
    // neither.
    EXPECT_FALSE(events[0].alertId.has_value());
    EXPECT_FALSE(events[0].fromHistory);
    // A resolve of another alert in the window suppresses it.
    events = buildAlertTimeline({}, {historyEvent(AlertTimelineKind::resolved, ago(8h), u"other"_s)}, lastResolved,
                                std::nullopt, nowUtc(), day);
    // The suppressing resolve is at 05:00, three hours older than the last resolve. Being in the
    // window is enough; it needs to match neither the time nor an alert.
    EXPECT_EQ(kindsOf(events), QList<AlertTimelineKind>{AlertTimelineKind::resolved});
    // A resolve outside the window does not.
    events = buildAlertTimeline({}, {historyEvent(AlertTimelineKind::resolved, ago(30h), u"other"_s)}, lastResolved,
                                std::nullopt, nowUtc(), day);
    // At 30 h the resolve is dropped by the window itself, so it neither shows nor holds back the
    // marker.
    EXPECT_EQ(kindsOf(events), QList<AlertTimelineKind>{AlertTimelineKind::lastResolved});
    // A last resolve before the window start adds nothing.
    events = buildAlertTimeline({}, {}, ago(25h), std::nullopt, nowUtc(), day);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(AlertTimeline, ClearedAfterFromTheFirstFire)
{
    // Alert 7 fires at 10:00 and again at 11:00, then resolves at 11:30: 90 min from the first
    // fire, where the second would give 30. Alert 8 fires at 12:00, after its resolve at 11:00,
    // and alert 9 never fires, so neither has a duration. Alert 8's fire is listed before its
    // resolve, which shows that times count and not list positions.
    const QList<AlertTimelineEvent> history{
        historyEvent(AlertTimelineKind::fired, ago(3h), u"7"_s, u"Pump P2 trip"_s),
        historyEvent(AlertTimelineKind::fired, ago(2h), u"7"_s, u"Pump P2 trip"_s),
        historyEvent(AlertTimelineKind::resolved, ago(90min), u"7"_s),
        historyEvent(AlertTimelineKind::fired, ago(1h), u"8"_s),
        historyEvent(AlertTimelineKind::resolved, ago(2h), u"8"_s),
        historyEvent(AlertTimelineKind::resolved, ago(2h), u"9"_s),
    };
    const auto events = buildAlertTimeline({}, history, std::nullopt, std::nullopt, nowUtc(), day);
    for (const AlertTimelineEvent &e : events) {
        if (e.kind != AlertTimelineKind::resolved)
            continue;
        if (e.alertId == u"7"_s)
            EXPECT_EQ(e.clearedAfter, std::chrono::milliseconds(90min));
        else
            EXPECT_FALSE(e.clearedAfter.has_value()) << e.alertId->toStdString();
    }
    const auto rows = timelineBody(events, timelinePreset(u"24h"_s), nowUtc()).rows;
    // Only alert 7's resolve has a detail, as the other two have no duration, so a non-empty
    // detail is enough to pick its row.
    const auto cleared = std::find_if(rows.begin(), rows.end(), [](const TimelineRow &r) {
        return r.kindLabel == u"RESOLVED"_s && !r.detail.isEmpty();
    });
    ASSERT_NE(cleared, rows.end());
    // 90 min is shown in whole hours, rounded down, as "1 h". The flag is set only on the phrase
    // holding the duration, so the two parts must stay separate phrases.
    EXPECT_EQ(cleared->detail, (QList<TimelinePhrase>{{u"cleared after "_s, false}, {u"1 h"_s, true}}));
}

TEST_F(AlertTimeline, EpochStartAddsNoFireButItsOtherEvents)
{
    // A start at the epoch counts as no known start. It is given in local time to show that the
    // instant matters, not the form it is written in.
    Alert a = alertOf(u"5"_s, u"Level high"_s, AlertSeverity::info, QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));
    a.acknowledged = true;
    a.ackAt = ago(20min);
    a = a.withSilence(ago(10min), std::nullopt, nowUtc().addSecs(1800));
    // Even with a window reaching back past the epoch.
    for (const auto window : {day, std::chrono::milliseconds(std::chrono::years(60))}) {
        const auto events = buildAlertTimeline({a}, {}, std::nullopt, std::nullopt, nowUtc(), window);
        EXPECT_EQ(kindsOf(events),
                  (QList<AlertTimelineKind>{AlertTimelineKind::shelved, AlertTimelineKind::acknowledged}));
        // The shelving, 10 min ago, is newer than the acknowledgement and comes first. It was made
        // without a creator, so it names no actor. value(0) yields a default event if the list is
        // empty, as the check above does not stop the test.
        EXPECT_FALSE(events.value(0).actor.has_value());
    }
}

TEST_F(AlertTimeline, ActorsAreTrimmedOrMe)
{
    struct Case {
        std::optional<QString> createdBy;
        std::optional<QString> actor;
    };
    // An address is cut before the @ unless that leaves nothing but blanks: "@x" and " @x" stay
    // whole, the blank included. An empty text counts as no actor, just like a missing one.
    const Case cases[] = {
        {u"me@plant.example"_s, u"you"_s},
        {u"ana.ruiz@plant.example"_s, u"ana.ruiz"_s},
        {u"@x"_s, u"@x"_s},
        {u" @x"_s, u" @x"_s},
        {u""_s, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        Alert a = alertOf(u"1"_s, u"Turbidity high"_s, AlertSeverity::warning, ago(3h));
        a = a.withSilence(ago(1h), c.createdBy, nowUtc().addSecs(600));
        a.acknowledged = true;
        a.ackAt = ago(2h);
        a.ackBy = c.createdBy;
        const auto events = buildAlertTimeline({a}, {}, std::nullopt, u"me@plant.example"_s, nowUtc(), day);
        // The times fix the order that the indexes below rely on: shelved 1 h ago, acknowledged 2
        // h ago, fired 3 h ago.
        ASSERT_EQ(events.size(), 3);
        EXPECT_EQ(events[0].kind, AlertTimelineKind::shelved);
        EXPECT_EQ(events[0].actor, c.actor);
        // Only a shelving reads "you".
        EXPECT_EQ(events[1].kind, AlertTimelineKind::acknowledged);
        EXPECT_EQ(events[1].actor, c.actor == u"you"_s ? std::optional<QString>(u"me"_s) : c.actor);
    }
}

TEST_F(AlertTimeline, EqualInstantsByKindThenId)
{
    const QDateTime t = ago(1h);
    // Fed in close to the reverse of the expected order, so a sort that merely kept equal instants
    // as given would fail. The resolve of z is 1 ms later than the rest.
    const QList<AlertTimelineEvent> history{
        historyEvent(AlertTimelineKind::fired, t, u"b"_s),
        historyEvent(AlertTimelineKind::fired, t, u"a"_s),
        historyEvent(AlertTimelineKind::acknowledged, t, u"a"_s),
        historyEvent(AlertTimelineKind::shelved, t, u"a"_s),
        historyEvent(AlertTimelineKind::unshelved, t, u"a"_s),
        historyEvent(AlertTimelineKind::resolved, t, u"a"_s),
        historyEvent(AlertTimelineKind::fired, ago(2h), u"a"_s),
        historyEvent(AlertTimelineKind::resolved, t.addMSecs(1), u"z"_s),
    };
    const auto events = buildAlertTimeline({}, history, std::nullopt, std::nullopt, nowUtc(), day);
    QStringList order;
    for (const AlertTimelineEvent &e : events)
        order.append(timelineKindLabel(e) + u' ' + e.alertId.value_or(QString()));
    // Time decides first, newest on top: z leads by its 1 ms, whatever its id. At the shared
    // instant the kinds run from resolved down to fired, then a stands before b. The fire at 11:00
    // ends the list.
    EXPECT_EQ(order, (QStringList{u"RESOLVED z"_s, u"RESOLVED a"_s, u"UNSHELVED a"_s, u"SHELVED a"_s,
                                  u"ACKNOWLEDGED a"_s, u"FIRED a"_s, u"FIRED b"_s, u"FIRED a"_s}));
    // Same instant, same alert: the resolve stands above the fire and
    // cleared after nothing.
    EXPECT_EQ(events[1].clearedAfter, std::chrono::milliseconds(1h));
}

TEST_F(AlertTimeline, HistoryOutsideTheWindowAndUnknownAlertsStayAsTheyAre)
{
    // Both the alert's start and its history fire lie 26 h back, outside the 24 h window, so alert
    // 9 adds nothing from either source.
    Alert a = alertOf(u"9"_s, u"Chlorine residual low"_s, AlertSeverity::critical, ago(26h));
    a.silenceEndsAt = std::nullopt;
    AlertTimelineEvent mine = historyEvent(AlertTimelineKind::fired, ago(26h), u"9"_s);
    AlertTimelineEvent other = historyEvent(AlertTimelineKind::fired, ago(2h), u"10"_s, u"Pump trip"_s);
    const auto events = buildAlertTimeline({a}, {mine, other}, std::nullopt, std::nullopt, nowUtc(), day);
    ASSERT_EQ(events.size(), 1);
    // Alert 10 is not among the standing alerts, so there is nothing to fill in from. The
    // comparison covers the whole event, so any field set on the way would show.
    EXPECT_EQ(events[0], other);
}

TEST_F(AlertTimeline, RowsTableOfKinds)
{
    struct Case {
        AlertTimelineKind kind;
        std::optional<AlertSeverity> severity;
        std::optional<bool> acknowledged;
        QString label;
        TimelineTone tone;
        TimelineMarker marker;
    };
    using K = AlertTimelineKind;
    using S = AlertSeverity;
    using T = TimelineTone;
    // An acknowledged fire keeps its severity in the label and marker but takes the secondary
    // label tone and sets the marker's flag. An unknown acknowledgement reads as not acknowledged,
    // and a missing severity looks like info without a suffix. Shelving and unshelving ignore the
    // severity and use the neutral tone.
    const Case cases[] = {
        {K::fired, S::critical, false, u"FIRED · CRITICAL"_s, T::criticalText, {false, T::criticalFill, 3}},
        {K::fired, S::warning, std::nullopt, u"FIRED · WARNING"_s, T::warningText, {false, T::warningFill, 3}},
        {K::fired, S::info, false, u"FIRED · INFO"_s, T::info, {true, T::info, 3}},
        {K::fired, std::nullopt, false, u"FIRED"_s, T::info, {true, T::info, 3}},
        {K::fired, S::critical, true, u"FIRED · CRITICAL"_s, T::secondaryText, {true, T::criticalFill, 3}},
        {K::fired, S::warning, true, u"FIRED · WARNING"_s, T::secondaryText, {true, T::warningFill, 3}},
        {K::fired, std::nullopt, true, u"FIRED"_s, T::secondaryText, {true, T::info, 3}},
        {K::acknowledged, S::critical, true, u"ACKNOWLEDGED"_s, T::secondaryText, {true, T::criticalFill, 3}},
        {K::acknowledged, std::nullopt, std::nullopt, u"ACKNOWLEDGED"_s, T::secondaryText, {true, T::info, 3}},
        {K::shelved, S::critical, false, u"SHELVED"_s, T::secondaryText, {true, T::neutral, 3}},
        {K::unshelved, S::warning, std::nullopt, u"UNSHELVED"_s, T::secondaryText, {true, T::neutral, 3}},
        {K::resolved, S::critical, std::nullopt, u"RESOLVED"_s, T::info, {false, T::info, 3}},
        {K::lastResolved, std::nullopt, std::nullopt, u"RESOLVED"_s, T::info, {false, T::info, 3}},
    };
    for (const Case &c : cases) {
        AlertTimelineEvent e = historyEvent(c.kind, ago(1h));
        e.severity = c.severity;
        e.acknowledged = c.acknowledged;
        EXPECT_EQ(timelineKindLabel(e), c.label);
        EXPECT_EQ(timelineLabelTone(e), c.tone) << c.label.toStdString();
        EXPECT_EQ(timelineMarker(e), c.marker) << c.label.toStdString();
    }
}

TEST_F(AlertTimeline, RowDetailsAndSpokenLabels)
{
    // 13:00 UTC is 2:00 PM here.
    const QDateTime at = nowUtc();
    // 17:00 UTC, spoken as 6:00 PM in the pinned zone.
    const QDateTime until = nowUtc().addSecs(4 * 3600);
    struct Case {
        AlertTimelineEvent event;
        QString spoken;
    };
    // Builds an event with id, name and time set, then lets the case change just the fields it is
    // about. The fill parameter is generic because each lambda has its own type.
    auto make = [&](AlertTimelineKind kind, auto &&fill) {
        AlertTimelineEvent e = historyEvent(kind, at, u"1"_s, u"Turbidity high"_s);
        fill(e);
        return e;
    };
    // The fourth and last entries are read again by index below, so new cases must not shift them.
    // A shelving without an end drops its actor as well as the time. An actor takes the place of
    // "Cleared at the source". A duration of 26 h is rounded down to "1 d".
    const Case cases[] = {
        {make(AlertTimelineKind::fired, [&](auto &e) { e.stillStanding = true; e.acknowledged = false; e.until = until; e.severity = AlertSeverity::warning; }),
         u"FIRED · WARNING, Turbidity high, 2:00 PM, Still standing · unacknowledged · shelved until 6:00 PM"_s},
        {make(AlertTimelineKind::fired, [&](auto &e) { e.stillStanding = true; e.acknowledged = true; }),
         u"FIRED, Turbidity high, 2:00 PM, Still standing · acknowledged"_s},
        {make(AlertTimelineKind::fired, [&](auto &) {}), u"FIRED, Turbidity high, 2:00 PM"_s},
        {make(AlertTimelineKind::acknowledged, [&](auto &e) { e.actor = u"Ana"_s; }),
         u"ACKNOWLEDGED, Turbidity high, 2:00 PM, Ana"_s},
        {make(AlertTimelineKind::acknowledged, [&](auto &) {}), u"ACKNOWLEDGED, Turbidity high, 2:00 PM"_s},
        {make(AlertTimelineKind::shelved, [&](auto &e) { e.until = until; e.actor = u"you"_s; }),
         u"SHELVED, Turbidity high, 2:00 PM, Until 6:00 PM · you"_s},
        {make(AlertTimelineKind::shelved, [&](auto &e) { e.actor = u"you"_s; }),
         u"SHELVED, Turbidity high, 2:00 PM"_s},
        {make(AlertTimelineKind::unshelved, [&](auto &e) { e.actor = u"Ana"_s; }),
         u"UNSHELVED, Turbidity high, 2:00 PM, Ana"_s},
        {make(AlertTimelineKind::resolved, [&](auto &e) { e.reason = AlertResolveReason::autoClose; e.clearedAfter = 26h; }),
         u"RESOLVED, Turbidity high, 2:00 PM, Closed automatically · unacknowledged for 7 days · cleared after 1 d"_s},
        {make(AlertTimelineKind::resolved, [&](auto &e) { e.reason = AlertResolveReason::integration; e.actor = u"Ana"_s; }),
         u"RESOLVED, Turbidity high, 2:00 PM, Ana"_s},
        {make(AlertTimelineKind::resolved, [&](auto &e) { e.reason = AlertResolveReason::integration; }),
         u"RESOLVED, Turbidity high, 2:00 PM, Cleared at the source"_s},
        {make(AlertTimelineKind::lastResolved, [&](auto &e) { e.alertId.reset(); e.name.reset(); }),
         u"RESOLVED, Last alert resolved, 2:00 PM"_s},
    };
    for (const Case &c : cases) {
        const auto rows = timelineBody({c.event}, timelinePreset(u"6h"_s), nowUtc()).rows;
        // One event row and the end row. Six hours back from 2:00 PM is 8:00 AM the same day, so
        // no day row comes in and the event is at index 0.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].accessibleLabel, c.spoken);
    }
    const auto marker = timelineBody({cases[11].event}, timelinePreset(u"6h"_s), nowUtc()).rows[0];
    EXPECT_TRUE(marker.titleMuted);
    const auto ack = timelineBody({cases[3].event}, timelinePreset(u"6h"_s), nowUtc()).rows[0];
    // The actor of an acknowledgement goes into its own field and not into the detail, though the
    // spoken label still ends with it.
    EXPECT_EQ(ack.person, u"Ana"_s);
    EXPECT_TRUE(ack.detail.isEmpty());
}

TEST_F(AlertTimeline, EmptySevenDays)
{
    // Seven days before Wednesday 4 March, 2:00 PM local, is Wednesday 25 February at the same
    // hour, which gives both the day row and the end row's time.
    const auto body = timelineBody({}, timelinePreset(u"7d"_s), nowUtc());
    EXPECT_TRUE(body.empty);
    // The sentence comes in two parts; joined, they must read as one text, so the space between
    // them belongs to one of the parts.
    EXPECT_EQ(body.emptyLead + body.emptyText,
              u"No events in this range. No alarm fired, was acknowledged, shelved or resolved in the last 7 days."_s);
    ASSERT_EQ(body.rows.size(), 2);
    EXPECT_EQ(body.rows[0].kind, TimelineRowKind::day);
    EXPECT_EQ(body.rows[0].text, u"WED FEB 25"_s);
    EXPECT_TRUE(body.rows[0].first);
    // A day row only carries a date, so it has no marker, while the end row has one of its own.
    EXPECT_FALSE(body.rows[0].marker.has_value());
    EXPECT_EQ(body.rows[1].kind, TimelineRowKind::end);
    EXPECT_EQ(body.rows[1].text, u"Start of range · 7d ago"_s);
    EXPECT_EQ(body.rows[1].timeText, u"2:00 PM"_s);
    EXPECT_FALSE(body.rows[1].first);
    EXPECT_TRUE(body.rows[1].last);
    EXPECT_EQ(body.rows[1].marker, (TimelineMarker{true, TimelineTone::mutedText, 2}));

    // "6h" reaches back to 8:00 AM today: no day row, and the end row is first.
    const auto six = timelineBody({}, timelinePreset(u"6h"_s), nowUtc());
    ASSERT_EQ(six.rows.size(), 1);
    EXPECT_TRUE(six.rows[0].first);
    EXPECT_TRUE(six.rows[0].last);
}

TEST_F(AlertTimeline, DayRowsOverTodayYesterdayAndOlder)
{
    // Given newest first, since this goes straight to timelineBody without the sorting of
    // buildAlertTimeline. B at 0:30 local is still 3 March in UTC, so grouping by UTC date would
    // put it under yesterday.
    const QList<AlertTimelineEvent> events{
        historyEvent(AlertTimelineKind::fired, localAt(2026, 3, 4, 9, 0), u"1"_s, u"A"_s),
        historyEvent(AlertTimelineKind::fired, localAt(2026, 3, 4, 0, 30), u"2"_s, u"B"_s),
        historyEvent(AlertTimelineKind::fired, localAt(2026, 3, 3, 23, 59), u"3"_s, u"C"_s),
        historyEvent(AlertTimelineKind::fired, localAt(2026, 3, 3, 8, 0), u"4"_s, u"D"_s),
        historyEvent(AlertTimelineKind::fired, localAt(2026, 3, 1, 8, 0), u"5"_s, u"E"_s),
    };
    const auto body = timelineBody(events, timelinePreset(u"7d"_s), nowUtc());
    // Flattens the rows to one text each, so a single comparison covers both the order and the
    // places where day rows are put in.
    QStringList shape;
    for (const TimelineRow &row : body.rows) {
        shape.append(row.kind == TimelineRowKind::day ? row.text
                     : row.kind == TimelineRowKind::end ? u"end"_s
                                                        : row.title);
    }
    // Today gets no day row, and only yesterday gets a word before its date. 2 March has no events
    // and is skipped. 25 February has none either, but gets a row because the range starts there.
    EXPECT_EQ(shape, (QStringList{u"A"_s, u"B"_s, u"YESTERDAY · TUE MAR 3"_s, u"C"_s, u"D"_s, u"SUN MAR 1"_s,
                                  u"E"_s, u"WED FEB 25"_s, u"end"_s}));
    // The first row only has no line above; only the end row ends the line.
    for (qsizetype i = 0; i < body.rows.size(); ++i) {
        EXPECT_EQ(body.rows[i].first, i == 0) << i;
        EXPECT_EQ(body.rows[i].last, i == body.rows.size() - 1) << i;
    }
    // An older first event: its day row comes first.
    const auto older = timelineBody({events[4]}, timelinePreset(u"7d"_s), nowUtc());
    ASSERT_GE(older.rows.size(), 2);
    EXPECT_EQ(older.rows[0].text, u"SUN MAR 1"_s);
    EXPECT_TRUE(older.rows[0].first);
    EXPECT_FALSE(older.rows[1].first);
}

TEST_F(AlertTimeline, AlertsWithoutAFingerprintAreNotOneAnother)
{
    // The alerting service sent no fingerprint for either: both fires stay,
    // and neither event claims an id.
    const Alert a = alertOf(QString(), u"Pump P1 trip"_s, AlertSeverity::critical, ago(10min));
    const Alert b = alertOf(QString(), u"Pump P3 trip"_s, AlertSeverity::critical, ago(9min));
    const auto events = buildAlertTimeline({a, b}, {}, std::nullopt, std::nullopt, nowUtc(), day);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].name, u"Pump P3 trip"_s);
    EXPECT_EQ(events[1].name, u"Pump P1 trip"_s);
    // An empty fingerprint becomes no id at all, not an id holding an empty text, so later
    // matching by id cannot pair such events.
    EXPECT_FALSE(events[0].alertId.has_value());

    // A history event that names no alert reads as an alert, not as the
    // site's last resolve.
    const auto rows = timelineBody({historyEvent(AlertTimelineKind::fired, ago(1h), u"77"_s)},
                                   timelinePreset(u"6h"_s), nowUtc())
                          .rows;
    // The event has an id but no name, so the title falls back to a muted "Alert". The text "Last
    // alert resolved" depends on the kind, not on the missing name.
    EXPECT_EQ(rows[0].title, u"Alert"_s);
    EXPECT_TRUE(rows[0].titleMuted);
}
