// Step timing of the escalation chain, who a step pages now, and the
// stepper's texts.

#include "oncallfixtures.h"

#include "features/oncall/state/escalationsteppertexts.h"
#include "features/oncall/state/escalationtimeline.h"
#include "design_system/formats/korvoformats.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
namespace es = korvo::EscalationStepper;

namespace {

// Board times below are offsets from this instant, which lets cases sit exactly on a boundary,
// such as a shift that ends now.
const QDateTime kStepNow = QDateTime(QDate(2024, 6, 3), QTime(12, 0), Qt::UTC);

// An absent delay means the wait is unknown, which is different from 0, a step that moves on at
// once.
ChainStep stepOf(std::optional<int> delay, QList<ChainTarget> targets = {})
{
    ChainStep step;
    step.delayMinutes = delay;
    step.targets = std::move(targets);
    return step;
}

// Without a label the target is named by its id. An absent notPaged leaves that question to the
// board's person.
ChainTarget stepTarget(const QString &kind, const QString &id, const QString &label = {}, bool opaque = false,
                   std::optional<bool> notPaged = std::nullopt)
{
    return ChainTarget{kind, id, label.isEmpty() ? id : label, opaque, notPaged};
}

// `reachable` and `channels` are set separately, so a person can be reachable with no channel
// listed, as Cy is on the board below.
BoardPerson boardPerson(const QString &id, const QString &label, bool reachable, QStringList channels = {},
                   bool demo = false)
{
    BoardPerson p;
    p.goalertUserId = id;
    p.label = label;
    p.reachable = reachable;
    p.channels = std::move(channels);
    p.demoAccount = demo;
    return p;
}

// The label carries a " (shift)" suffix, so a name taken from the shift would differ visibly from
// the one in the board's people.
BoardShift boardShift(const QString &id, const QDateTime &start, const QDateTime &end, bool truncated = false)
{
    return BoardShift{id, id + u" (shift)"_s, start, end, truncated, false};
}

// A board with a day schedule (Ana now, Ben later), a weekly rotation with
// Cy active until tomorrow, and a rotation whose record is stale.
OnCallBoard timelineBoard()
{
    OnCallBoard b;
    b.unknown = false;
    b.windowEnd = kStepNow.addDays(14);
    b.people = {boardPerson(u"u-ana"_s, u"Ana Ortiz"_s, true, {u"sms"_s, u"voice"_s}),
                boardPerson(u"u-ben"_s, u"Ben Ruiz"_s, false), boardPerson(u"u-cy"_s, u"Cy Park"_s, true),
                boardPerson(u"u-demo"_s, u"Demo"_s, true, {u"sms"_s}, true)};
    BoardSchedule day;
    day.id = u"sch-day"_s;
    // With now at 12:00, Ana covers 11:00 to 13:00 and Ben takes over at 13:00. The third shift
    // ended a day ago but is marked truncated, so its end does not count as the real one and the
    // person still counts as on call.
    day.shifts = {boardShift(u"u-ana"_s, kStepNow.addSecs(-3600), kStepNow.addSecs(3600)),
                  boardShift(u"u-ben"_s, kStepNow.addSecs(3600), kStepNow.addSecs(7200)),
                  boardShift(u"u-old"_s, kStepNow.addDays(-2), kStepNow.addDays(-1), true)};
    BoardSchedule empty;
    empty.id = u"sch-empty"_s;
    // This shift ends exactly at now. The end is exclusive, so the schedule is known and has
    // nobody on call.
    empty.shifts = {boardShift(u"u-ben"_s, kStepNow.addDays(-1), kStepNow)};
    b.schedules = {day, empty};
    BoardRotation weekly;
    weekly.id = u"rot-w"_s;
    weekly.participants = {{u"u-cy"_s, u"Cy"_s, 0}, {u"u-ana"_s, u"Ana"_s, 1}};
    weekly.activeParticipant = weekly.participants.first();
    weekly.nextHandoffTimes = {kStepNow.addDays(1)};
    // Copied from the weekly rotation, so it still names an active participant. Only the hand-over
    // time differs, and that alone must make the answer unknown.
    BoardRotation stale = weekly;
    stale.id = u"rot-stale"_s;
    stale.nextHandoffTimes = {kStepNow};
    // No participants at all is a definite answer: nobody is on call. The next rotation has
    // participants but no active one, and that is unknown instead.
    BoardRotation noOne;
    noOne.id = u"rot-none"_s;
    BoardRotation lost = weekly;
    lost.id = u"rot-lost"_s;
    lost.activeParticipant.reset();
    b.rotations = {weekly, stale, noOne, lost};
    return b;
}

// Flattens the entries to ids in their order. A trailing * marks someone the step names directly,
// as opposed to someone found through a schedule or rotation.
QStringList stepIds(const StepOnNow &onNow)
{
    QStringList ids;
    for (const StepOnCallEntry &e : onNow.entries)
        ids.append(e.goalertUserId + (e.direct ? u"*"_s : QString()));
    return ids;
}

} // namespace

TEST(EscalationTimeline, StepStartMinutes)
{
    struct Case {
        QList<std::optional<int>> delays;
        QList<std::optional<int>> starts;
    };
    // A step starts at the previous start plus the previous delay, and the first starts at 0.
    // Delays 5, 10, 15 give 0, 0+5=5 and 5+10=15; the last delay moves no start. An absent delay
    // leaves its own step's start intact but makes the later ones unknown.
    const QList<Case> cases{
        {{}, {}},
        {{7}, {0}},
        {{5, 10, 15}, {0, 5, 15}},
        {{5, std::nullopt, 10}, {0, 5, std::nullopt}},
        {{std::nullopt, 5, 10}, {0, std::nullopt, std::nullopt}},
        {{0, 0, 30}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        ChainPolicy policy;
        for (const auto &d : c.delays)
            policy.steps.append(stepOf(d));
        EXPECT_EQ(stepStartMinutes(policy), c.starts) << c.delays.size();
    }
}

TEST(EscalationTimeline, StepOnNowTable)
{
    struct Case {
        const char *name;
        QList<ChainTarget> targets;
        QStringList ids;
        // False as soon as one target cannot be resolved, even when the others still yield
        // entries.
        bool known;
    };
    // Unknown and empty are kept apart throughout: a missing schedule clears `known`, while one
    // with nobody on call leaves it true. In the long mixed case the day schedule adds u-ana and
    // u-old, then the rotation adds u-cy. The two user targets add no new entries but turn u-ana
    // and u-cy into direct ones in place, giving u-ana*, u-old, u-cy*; the stale rotation at the
    // front keeps `known` false.
    const QList<Case> cases{
        {"schedule covers now; truncated old shift counts", {stepTarget(u"schedule"_s, u"sch-day"_s)},
         {u"u-ana"_s, u"u-old"_s}, true},
        {"shift ending exactly now does not cover", {stepTarget(u"schedule"_s, u"sch-empty"_s)}, {}, true},
        {"unknown schedule", {stepTarget(u"schedule"_s, u"sch-gone"_s)}, {}, false},
        {"rotation active participant", {stepTarget(u"rotation"_s, u"rot-w"_s)}, {u"u-cy"_s}, true},
        {"hand-over at now is stale", {stepTarget(u"rotation"_s, u"rot-stale"_s)}, {}, false},
        {"rotation without participants", {stepTarget(u"rotation"_s, u"rot-none"_s)}, {}, true},
        {"participants but no active one", {stepTarget(u"rotation"_s, u"rot-lost"_s)}, {}, false},
        {"unknown rotation", {stepTarget(u"rotation"_s, u"rot-gone"_s)}, {}, false},
        {"opaque targets add nothing and stay known",
         {stepTarget(u"schedule"_s, u"sch-gone"_s, {}, true), stepTarget(u"user"_s, u"u-ana"_s, {}, true)}, {}, true},
        {"other kinds ignored; empty user id ignored",
         {stepTarget(u"service"_s, u"svc"_s), stepTarget(u"user"_s, QString(), u"Nobody"_s)}, {}, true},
        {"known stays false; dedupe keeps first position, direct wins",
         {stepTarget(u"rotation"_s, u"rot-stale"_s), stepTarget(u"schedule"_s, u"sch-day"_s),
          stepTarget(u"rotation"_s, u"rot-w"_s), stepTarget(u"user"_s, u"u-ana"_s), stepTarget(u"user"_s, u"u-cy"_s)},
         {u"u-ana*"_s, u"u-old"_s, u"u-cy*"_s}, false},
        {"a later indirect meeting never replaces a direct one",
         {stepTarget(u"user"_s, u"u-cy"_s), stepTarget(u"rotation"_s, u"rot-w"_s)}, {u"u-cy*"_s}, true},
    };
    const OnCallBoard b = timelineBoard();
    for (const Case &c : cases) {
        const StepOnNow onNow = stepOnNow(b, stepOf(5, c.targets), kStepNow);
        EXPECT_EQ(stepIds(onNow), c.ids) << c.name;
        EXPECT_EQ(onNow.known, c.known) << c.name;
    }
}

TEST(EscalationTimeline, StepOnNowPastTheWindowIsUnknown)
{
    OnCallBoard b = timelineBoard();
    const ChainStep step = stepOf(5, {stepTarget(u"schedule"_s, u"sch-day"_s)});
    // The window end is exclusive too: at exactly that instant the board no longer says who is on
    // call, although Ana's shift still covers it.
    b.windowEnd = kStepNow;
    EXPECT_EQ(stepOnNow(b, step, kStepNow), (StepOnNow{{}, false}));
    EXPECT_EQ(es::stepNote(step, stepOnNow(b, step, kStepNow)), u"Who is on call on this step right now is unknown"_s);
    // Without a window end there is no limit, so the same step becomes known again.
    b.windowEnd.reset();
    EXPECT_TRUE(stepOnNow(b, step, kStepNow).known);
}

TEST(EscalationTimeline, EntriesTakeTheBoardPerson)
{
    const OnCallBoard b = timelineBoard();
    // Each target tests a different source: Ana has an outdated label, Ghost is not among the
    // board's people, Demo relies on the board's demo flag, Ben is unreachable and Cy states
    // outright that he is paged.
    const ChainStep step = stepOf(5, {stepTarget(u"user"_s, u"u-ana"_s, u"Old name"_s),
                                      stepTarget(u"user"_s, u"u-ghost"_s, u"Ghost"_s, false, true),
                                      stepTarget(u"user"_s, u"u-demo"_s), stepTarget(u"user"_s, u"u-ben"_s),
                                      stepTarget(u"user"_s, u"u-cy"_s, {}, false, false)});
    const StepOnNow onNow = stepOnNow(b, step, kStepNow);
    ASSERT_EQ(onNow.entries.size(), 5);
    // The name comes from the board, not from the target's "Old name", and the channel keys become
    // words joined with "and".
    EXPECT_EQ(onNow.entries[0], (StepOnCallEntry{u"text message and phone call"_s, true, u"u-ana"_s,
                                                 u"Ana Ortiz"_s, false, true}));
    // With no board person to consult, the label and the not-paged flag come from the target, and
    // reachability stays absent instead of turning false.
    EXPECT_EQ(onNow.entries[1], (StepOnCallEntry{std::nullopt, true, u"u-ghost"_s, u"Ghost"_s, true, std::nullopt}));
    // The target itself says nothing about paging, so the flag is taken from the board's demo
    // account. The person still counts as reachable, yet the line below reads as not paged: that
    // flag wins over reachability.
    EXPECT_TRUE(onNow.entries[2].notPaged);
    EXPECT_EQ(onNow.entries[2].reachable, true);

    QStringList lines;
    for (const StepOnCallEntry &e : onNow.entries)
        lines.append(es::entryLine(e).text);
    // Wording follows the entry's state. A reachable person without listed channels, such as Cy,
    // is paged "by a set-up channel" rather than getting an empty list.
    EXPECT_EQ(lines, (QStringList{u"Ana Ortiz is paged directly · paged by text message and phone call"_s,
                                  u"Ghost is on this step · Demo account — not paged by design"_s,
                                  u"Demo is on this step · Demo account — not paged by design"_s,
                                  u"Ben Ruiz is paged directly and can’t be reached"_s,
                                  u"Cy Park is paged directly · paged by a set-up channel"_s}));
    EXPECT_EQ(es::entryLine(onNow.entries[3]).marker, es::EntryMarker::unreachable);
    EXPECT_EQ(es::entryLine(onNow.entries[4]).marker, es::EntryMarker::reachable);
    EXPECT_EQ(es::entryLine(onNow.entries[1]).marker, es::EntryMarker::none);

    // When reachability is absent the line makes no statement about channels and carries no
    // marker. Being indirect, the entry reads "is on call now" instead of "is paged directly".
    StepOnCallEntry unknown{std::nullopt, false, u"u-x"_s, u"X"_s, false, std::nullopt};
    EXPECT_EQ(es::entryLine(unknown), (es::EntryLine{es::EntryMarker::none, u"X is on call now"_s}));
}

// The fixture board as the client reads it, then who step 1 pages: the
// schedule's shift reaches Ana; the named target without an "opaque" flag
// is read as opaque and adds nobody.
TEST(EscalationTimeline, ReadBoardThenStepOnNow)
{
    const OnCallBoard b = OnCallBoard::fromJson(test::jsonOf(test::kOnCallBoardJson), u"nb"_s);
    ASSERT_FALSE(b.policies.isEmpty());
    const ChainPolicy &plant = b.policies.first();
    // Only the first two starts are compared. Both being 0 means the fixture's first step has a
    // delay of 0.
    EXPECT_EQ(stepStartMinutes(plant).mid(0, 2), (QList<std::optional<int>>{0, 0}));
    // The fixture has its own dates, so this test picks an instant inside its shift rather than
    // using kStepNow.
    const QDateTime during = QDateTime(QDate(2024, 6, 2), QTime(9, 0), Qt::UTC);
    const StepOnNow onNow = stepOnNow(b, plant.steps.first(), during);
    EXPECT_TRUE(onNow.known);
    // No * after the id: Ana was found through the schedule, not named by the step.
    EXPECT_EQ(stepIds(onNow), (QStringList{u"u-ana"_s}));
    EXPECT_EQ(es::entryLine(onNow.entries.first()).text,
              u"Ana Ortiz is on call now · paged by text message, phone call and this app"_s);
    // Past the window the same step cannot say.
    EXPECT_FALSE(stepOnNow(b, plant.steps.first(), *b.windowEnd).known);
}

TEST(EscalationTimeline, RotationPointerStaleAndJoinAnd)
{
    BoardRotation r;
    // A rotation without hand-over times has nothing that could have passed, so its pointer is not
    // stale.
    EXPECT_FALSE(rotationPointerStale(r, kStepNow));
    // Only the first time decides. The second lies nine days back and changes nothing.
    r.nextHandoffTimes = {kStepNow.addSecs(1), kStepNow.addDays(-9)};
    EXPECT_FALSE(rotationPointerStale(r, kStepNow));
    // The boundary belongs to the stale side: a hand-over due exactly now already makes the active
    // participant doubtful.
    r.nextHandoffTimes = {kStepNow};
    EXPECT_TRUE(rotationPointerStale(r, kStepNow));
    r.nextHandoffTimes = {kStepNow.addSecs(-1)};
    EXPECT_TRUE(rotationPointerStale(r, kStepNow));

    EXPECT_EQ(ds::KorvoFormats::joinAnd({}), QString());
    EXPECT_EQ(ds::KorvoFormats::joinAnd({u"A"_s}), u"A"_s);
    EXPECT_EQ(ds::KorvoFormats::joinAnd({u"A"_s, u"B"_s}), u"A and B"_s);
    EXPECT_EQ(ds::KorvoFormats::joinAnd({u"A"_s, u"B"_s, u"C"_s}), u"A, B and C"_s);
}

TEST(EscalationStepperTexts, RepeatAndAtTexts)
{
    EXPECT_EQ(es::repeatValue(std::nullopt), u"Unknown"_s);
    EXPECT_EQ(es::repeatValue(0), u"Never"_s);
    EXPECT_EQ(es::repeatValue(1), u"Once"_s);
    EXPECT_EQ(es::repeatValue(4), u"4 times"_s);
    // An absent start gives no text at all, so callers can leave the time out, whereas 0 has words
    // of its own.
    EXPECT_EQ(es::atText(std::nullopt), std::nullopt);
    EXPECT_EQ(es::atText(0), u"Straight away"_s);
    EXPECT_EQ(es::atText(5), u"After 5 minutes"_s);

    struct Case {
        int steps;
        std::optional<int> repeat;
        QString explanation;
        QList<bool> waits;
    };
    // An unknown repeat is reported as such even for a chain without steps; only a known count
    // leads to "Nothing to repeat". Step i has a wait row when another step follows or when the
    // chain repeats, so three steps give true, true, false with repeat 0 and three times true with
    // repeat 2.
    const QList<Case> cases{
        {0, 2, u"Nothing to repeat — the chain has no steps."_s, {}},
        {0, std::nullopt, u"The alerting system did not say how often this chain repeats."_s, {}},
        {3, 0, u"After the last step, the chain stops escalating."_s, {true, true, false}},
        {3, std::nullopt, u"The alerting system did not say how often this chain repeats."_s, {true, true, false}},
        {3, 2, u"It runs steps 1–3 again 2 times, then stops escalating."_s, {true, true, true}},
        {1, 1, u"It runs step 1 again once, then stops escalating."_s, {true}},
    };
    for (const Case &c : cases) {
        ChainPolicy policy;
        policy.repeat = c.repeat;
        for (int i = 0; i < c.steps; ++i)
            policy.steps.append(stepOf(5));
        EXPECT_EQ(es::repeatExplanation(policy), c.explanation);
        QList<bool> waits;
        for (int i = 0; i < c.steps; ++i)
            waits.append(es::hasWaitRow(policy, i));
        EXPECT_EQ(waits, c.waits) << c.steps;
    }
    ChainPolicy once;
    once.repeat = 1;
    once.steps = {stepOf(5)};
    EXPECT_EQ(es::repeatSpokenLabel(once),
              u"Repeat the whole chain: Once. It runs step 1 again once, then stops escalating."_s);
    // The index is zero-based while the text counts from 1, so the step after index 0 is "step 2".
    // With the second argument true the chain starts over, and the text names step 1 whatever the
    // index.
    EXPECT_EQ(es::waitTail(0, false), u" for an acknowledgement, then moves to step 2"_s);
    EXPECT_EQ(es::waitTail(2, true), u" for an acknowledgement, then starts again from step 1"_s);
    EXPECT_EQ(es::waitDelayText(stepOf(std::nullopt)), u"an unknown time"_s);
    EXPECT_EQ(es::waitDelayText(stepOf(90)), u"1h 30m"_s);
}

TEST(EscalationStepperTexts, StepNotesAndSpokenLabels)
{
    const OnCallBoard b = timelineBoard();
    // Delays 5, absent, 10: step 3 has no start and no time in its label.
    ChainPolicy policy;
    policy.steps = {stepOf(5, {stepTarget(u"user"_s, u"u-ana"_s, u"Ana"_s)}),
                    stepOf(std::nullopt, {stepTarget(u"schedule"_s, u"sch-empty"_s, u"Nights"_s)}), stepOf(10)};
    // The starts are 0, 5 and absent: step 2 begins after the first delay, but its own delay is
    // missing, so step 3 has no known start.
    const auto starts = stepStartMinutes(policy);
    // The last argument says whether the step can be changed and adds the closing "Change this
    // step."
    EXPECT_EQ(es::stepSpokenLabel(policy.steps[0], 0, starts[0], true),
              u"Step 1, Straight away, reaches Ana. Change this step."_s);
    EXPECT_EQ(es::stepSpokenLabel(policy.steps[1], 1, starts[1], false), u"Step 2, After 5 minutes, reaches Nights."_s);
    EXPECT_EQ(es::stepSpokenLabel(policy.steps[2], 2, starts[2], false), u"Step 3, reaches nothing."_s);

    const ChainStep &nights = policy.steps[1];
    // Nights ended exactly at now, so the answer is known and empty. That is what allows "Nobody"
    // here instead of "unknown".
    EXPECT_EQ(es::stepNote(nights, stepOnNow(b, nights, kStepNow)), u"Nobody on this step is on call right now"_s);
    ChainStep demoOnly = stepOf(5, {stepTarget(u"user"_s, u"u-demo"_s)});
    // The flag is set by hand because this step is built directly and not read from a board. It
    // selects the note even though the demo account is an entry of the step.
    demoOnly.pagesNobody = true;
    EXPECT_EQ(es::stepNote(demoOnly, stepOnNow(b, demoOnly, kStepNow)),
              u"This step pages nobody — it reaches only a demo account, which is not paged by design"_s);
    ChainStep nobody = nights;
    // With both flags set there is no note: reaching nobody takes precedence over paging nobody.
    nobody.reachesNobody = true;
    nobody.pagesNobody = true;
    EXPECT_EQ(es::stepNote(nobody, stepOnNow(b, nobody, kStepNow)), std::nullopt);
    // An opaque target adds no entry and leaves the result known, which looks just like an empty
    // schedule. The note has to stay away, since nobody can tell whom the target reaches.
    const ChainStep opaque = stepOf(5, {stepTarget(u"schedule"_s, u"sch-empty"_s, {}, true)});
    EXPECT_EQ(es::stepNote(opaque, stepOnNow(b, opaque, kStepNow)), std::nullopt);
    EXPECT_EQ(es::targetKindWord(u"user"_s), u"Person"_s);
    // Kinds without a word of their own fall back to a general one, so a new kind still gets a
    // readable label.
    EXPECT_EQ(es::targetKindWord(u"webhook"_s), u"Other destination"_s);
}
