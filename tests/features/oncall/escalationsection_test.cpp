// The Escalation section's contents as pure functions of the board: the
// pickers' options, the timeline and facts cards, captions, step words, the
// step menu per position, the confirmations and success texts, and the
// blocks the section's model hands to QML.
#include "features/oncall/state/escalationactiontexts.h"
#include "features/oncall/state/escalationpickers.h"
#include "features/oncall/state/escalationsection.h"
#include "features/oncall/ui/escalationsectionmodel.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// An unset notPaged leaves the question to the board's people, where a demo account is not paged
// and an unknown id counts as paged. A set flag, true or false, decides by itself.
ChainTarget escTarget(const QString &kind, const QString &id, const QString &label,
                   std::optional<bool> notPaged = std::nullopt)
{
    ChainTarget t;
    t.kind = kind;
    t.id = id;
    t.label = label;
    t.opaque = false;
    t.notPaged = notPaged;
    return t;
}

// The delay is the wait after this step, not before it: waits of 5 and 10 start step 2 at 5
// minutes and whatever follows it at 15. Unset means that the wait is unknown, not that it is
// zero.
ChainStep escStep(const QString &id, std::optional<int> delay, QList<ChainTarget> targets = {})
{
    ChainStep s;
    s.id = id;
    s.delayMinutes = delay;
    s.targets = std::move(targets);
    return s;
}

// A repeat of 0 means that the chain runs once, while unset means unknown. The id is the same for
// each policy made here, so a board with two of them has to change one.
ChainPolicy escPolicy(QList<ChainStep> steps, std::optional<int> repeat = 0, bool live = true)
{
    ChainPolicy p;
    p.id = u"p1"_s;
    p.name = u"Plant alarms"_s;
    p.live = live;
    p.repeat = repeat;
    p.fingerprint = u"fp-1"_s;
    p.steps = std::move(steps);
    return p;
}

// The demo flag is separate from reachable because the two are judged together: an unreachable
// person calls for attention, an unreachable demo account does not.
BoardPerson escPerson(const QString &id, const QString &label, bool reachable, bool isDemo = false)
{
    BoardPerson p;
    p.goalertUserId = id;
    p.label = label;
    p.reachable = reachable;
    p.demoAccount = isDemo;
    return p;
}

// Reduced to their labels, the choices can be compared as one list, so a wrong order, a missing
// entry and a surplus one all fail the same check.
QStringList escLabels(const QList<OnCallChoice<int>> &choices)
{
    QStringList out;
    for (const auto &c : choices)
        out.append(c.label);
    return out;
}

// Keeps the titles only; subtitles, values and attention are checked on single rows.
QStringList escTitles(const QList<EscalationRow> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out.append(r.title);
    return out;
}

// The ids of Ana and Demo match people in escBoard, so their state can be looked up there. The
// schedule is not on that board, so its name in the timeline comes from the target's own label.
const ChainTarget kEscAna = escTarget(u"user"_s, u"u-ana"_s, u"Ana Ortiz"_s);
const ChainTarget kEscDemo = escTarget(u"user"_s, u"u-demo"_s, u"Demo"_s);
const ChainTarget kEscDay = escTarget(u"schedule"_s, u"sch-day"_s, u"Day operators"_s);

// One person for each state the section tells apart: reachable, a demo account, and not reachable.
// Schedules, rotations and policies are left empty for the tests that need them to fill in.
OnCallBoard escBoard()
{
    OnCallBoard b;
    b.unknown = false;
    b.people = {escPerson(u"u-ana"_s, u"Ana Ortiz"_s, true), escPerson(u"u-demo"_s, u"Demo"_s, false, true),
                escPerson(u"u-marek"_s, u"Marek Nowak"_s, false)};
    return b;
}

} // namespace

TEST(EscalationPickers, DelayOptionsWithTheCurrentWait)
{
    const QStringList standard{u"after 1 minute"_s,   u"after 2 minutes"_s,  u"after 5 minutes"_s, u"after 10 minutes"_s,
                               u"after 15 minutes"_s, u"after 30 minutes"_s, u"after 45 minutes"_s, u"after 1 hour"_s,
                               u"after 2 hours"_s,    u"after 4 hours"_s};
    EXPECT_EQ(escLabels(delayChoices(std::nullopt)), standard);
    // A current wait of 5 is among the standard ones already and is not listed twice.
    EXPECT_EQ(escLabels(delayChoices(5)), standard);
    EXPECT_EQ(escLabels(delayChoices(-3)), standard) << "a negative wait is not offered";

    const QList<OnCallChoice<int>> ninety = delayChoices(90);
    // 90 is not one of the ten standard waits, so it is added in order of size and makes eleven:
    // index 7 is 60 minutes, index 8 is 90 and index 9 is 120.
    ASSERT_EQ(ninety.size(), 11);
    EXPECT_EQ(ninety.at(7).label, u"after 1 hour"_s);
    EXPECT_EQ(ninety.at(8).label, u"after 1h 30m"_s);
    EXPECT_EQ(ninety.at(8).value, 90);
    EXPECT_EQ(ninety.at(9).label, u"after 2 hours"_s);
    // Zero counts as a real wait, unlike a negative one: it is added ahead of the standard list.
    EXPECT_EQ(delayOptions(0).first(), 0);
    for (const auto &choice : ninety)
        EXPECT_EQ(choice.detail, std::nullopt) << "no choice is marked as the current one";
}

TEST(EscalationPickers, RepeatChoicesMarkTheCurrentCount)
{
    EXPECT_EQ(escLabels(repeatChoices(std::nullopt)),
              (QStringList{u"Do not repeat"_s, u"Repeat once"_s, u"Repeat 2 times"_s, u"Repeat 3 times"_s,
                           u"Repeat 4 times"_s, u"Repeat 5 times"_s}));
    // The second number is the row expected to say "Set now", with -1 for none. A current count of
    // 7 lies beyond the last row and is not marked.
    const struct {
        std::optional<int> current;
        int marked;
    } cases[] = {{3, 3}, {0, 0}, {std::nullopt, -1}, {7, -1}};
    for (const auto &c : cases) {
        const QList<OnCallChoice<int>> choices = repeatChoices(c.current);
        for (int i = 0; i < choices.size(); ++i) {
            // Each value equals its row number, which is why the marked count can be compared with
            // the index. It also shows that an unlisted count of 7 is not appended, as an unlisted
            // wait would be: row 6 would then hold 7.
            EXPECT_EQ(choices.at(i).value, i);
            EXPECT_EQ(choices.at(i).detail, i == c.marked ? std::optional<QString>(u"Set now"_s) : std::nullopt)
                << "current " << c.current.value_or(-1) << ", row " << i;
        }
    }
}

TEST(EscalationPickers, ChainTargetsInRunsWithTheirStateAndExclusions)
{
    OnCallBoard b = escBoard();
    BoardSchedule full;
    full.id = u"sch-day"_s;
    full.name = u"Day operators"_s;
    // Ana is on this schedule directly and also takes part in the rotation it names, and the
    // expected count is still one person.
    full.targets = {{u"user"_s, u"u-ana"_s, u"Ana Ortiz"_s, {}}, {u"rotation"_s, u"rot-w"_s, u"Weekly"_s, {}}};
    BoardSchedule empty;
    empty.id = u"sch-empty"_s;
    empty.name = u"Spare"_s;
    BoardRotation weekly;
    weekly.id = u"rot-w"_s;
    weekly.name = u"Night pager"_s;
    weekly.cadence = RotationCadence::weekly;
    // The shift length multiplies the cadence: weekly with a length of 2 reads "Every 2 weeks".
    weekly.shiftLength = 2;
    weekly.participants = {{u"u-ana"_s, u"Ana Ortiz"_s, 0}};
    BoardRotation nobody;
    nobody.id = u"rot-x"_s;
    nobody.name = u"Relief"_s;
    // This rotation has no participants, which is what calls for attention on its row; its cadence
    // is shown as usual.
    nobody.cadence = RotationCadence::daily;
    b.schedules = {full, empty};
    b.rotations = {weekly, nobody};

    const auto choices = chainTargetChoices(b, {});
    // The order is part of the expectation: schedules, then rotations, then people, each in the
    // board's own order. Attention marks an empty schedule, an empty rotation and an unreachable
    // person, but not the demo account.
    const struct {
        QString label;
        QString detail;
        bool attention;
        ChainTargetKind kind;
    } expected[] = {
        {u"Day operators"_s, u"Schedule · 1 person on it"_s, false, ChainTargetKind::schedule},
        {u"Spare"_s, u"Schedule · 0 people on it"_s, true, ChainTargetKind::schedule},
        {u"Night pager"_s, u"Rotation · Every 2 weeks"_s, false, ChainTargetKind::rotation},
        {u"Relief"_s, u"Rotation · Daily"_s, true, ChainTargetKind::rotation},
        {u"Ana Ortiz"_s, u"Person · reachable by a set-up channel"_s, false, ChainTargetKind::person},
        {u"Demo"_s, u"Person · Demo account — not paged by design"_s, false, ChainTargetKind::person},
        {u"Marek Nowak"_s, u"Person · no working way to be reached"_s, true, ChainTargetKind::person},
    };
    // Asserted before the loop, which reads the choices by the index of the expected table.
    ASSERT_EQ(choices.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(choices.at(i).label, expected[i].label);
        EXPECT_EQ(choices.at(i).detail, expected[i].detail);
        EXPECT_EQ(choices.at(i).attention, expected[i].attention) << expected[i].label.toStdString();
        EXPECT_EQ(choices.at(i).value.kind, expected[i].kind);
    }
    EXPECT_EQ(choices.at(4).value, (ChainDestination{u"u-ana"_s, ChainTargetKind::person, u"Ana Ortiz"_s}));

    // A key is the wire word for the kind, a colon and the id, so a person is written as "user".
    // Three of the seven choices are named here, which leaves four.
    const QSet<QString> onStep{u"user:u-ana"_s, u"schedule:sch-day"_s, u"rotation:rot-x"_s};
    EXPECT_EQ(chainTargetChoices(b, onStep).size(), 4);
    // These keys are made from the choices themselves. If the word for one kind differed from the
    // one used when excluding, the rows of that kind would remain.
    QSet<QString> everything;
    for (const auto &c : choices)
        everything.insert(chainTargetKey(chainTargetKindWire(c.value.kind), c.value.id));
    EXPECT_TRUE(chainTargetChoices(b, everything).isEmpty());
}

TEST(EscalationTimeline, StepsWithTheirStartsAndTheRepeatRow)
{
    const OnCallBoard b = escBoard();
    // A step starts at the sum of the waits before it: 0, then 5, then 5 + 10 = 15 for the repeat
    // row, since the last step's wait is what separates it from the next round.
    const EscalationTimeline timeline =
        escalationTimeline(b, escPolicy({escStep(u"s1"_s, 5, {kEscDay}), escStep(u"s2"_s, 10, {kEscAna, kEscDemo})}, 2));
    EXPECT_EQ(escTitles(timeline.rows),
              (QStringList{u"Straight away"_s, u"After 5 minutes"_s, u"After 15 minutes"_s}));
    EXPECT_EQ(timeline.rows.at(0).subtitle, u"Day operators is paged"_s);
    EXPECT_EQ(timeline.rows.at(1).subtitle, u"Ana Ortiz is paged"_s) << "the demo account is not paged";
    EXPECT_EQ(timeline.rows.at(2).subtitle, u"The chain starts again from step 1. 2 times, then it stops escalating."_s);
    // No row here calls for attention, so no room is kept for a glyph in front of the rows.
    EXPECT_FALSE(timeline.leadingSlot);

    const EscalationTimeline once = escalationTimeline(b, escPolicy({escStep(u"s1"_s, 30, {kEscAna})}, 1));
    EXPECT_EQ(once.rows.last().title, u"After 30 minutes"_s);
    // A single repeat is worded "Once", where higher counts are written as a number of times.
    EXPECT_TRUE(once.rows.last().subtitle.contains(u"step 1. Once, then"_s));
    // One row in all: with no step after the unknown wait there is no "Later steps" row either.
    EXPECT_EQ(escalationTimeline(b, escPolicy({escStep(u"s1"_s, std::nullopt, {kEscAna})}, 2)).rows.size(), 1)
        << "no repeat row when the last wait is unknown";
}

TEST(EscalationTimeline, UnknownWaitStopsTheTimeline)
{
    // Step 2 still gets a start, because that depends on step 1's wait alone. Its own unknown wait
    // hides the start of step 3 and of the repeat, and one closing row stands for both.
    const EscalationTimeline timeline = escalationTimeline(
        escBoard(),
        escPolicy({escStep(u"s1"_s, 5, {kEscAna}), escStep(u"s2"_s, std::nullopt, {kEscAna}), escStep(u"s3"_s, 10, {kEscAna})}, 2));
    EXPECT_EQ(escTitles(timeline.rows), (QStringList{u"Straight away"_s, u"After 5 minutes"_s, u"Later steps"_s}));
    EXPECT_EQ(timeline.rows.last().subtitle,
              u"Step 2’s wait time is unknown, so the timing after it can’t be shown."_s);
}

TEST(EscalationTimeline, StepsThatPageNobody)
{
    const OnCallBoard b = escBoard();
    const EscalationTimeline timeline =
        escalationTimeline(b, escPolicy({escStep(u"s1"_s, 5, {kEscDemo}), escStep(u"s2"_s, 5, {}), escStep(u"s3"_s, 5, {kEscAna, kEscDay})}));
    EXPECT_EQ(timeline.rows.at(0).subtitle,
              u"Step 1 pages nobody — it reaches only a demo account, which is not paged by design"_s);
    // A step that reaches only a demo account pages nobody on purpose and raises no attention,
    // whereas the empty step after it does.
    EXPECT_FALSE(timeline.rows.at(0).attention);
    EXPECT_EQ(timeline.rows.at(1).subtitle, u"Step 2 pages nobody"_s);
    EXPECT_TRUE(timeline.rows.at(1).attention);
    EXPECT_EQ(timeline.rows.at(2).subtitle, u"Ana Ortiz and Day operators are paged"_s);
    EXPECT_TRUE(timeline.leadingSlot) << "every row lines up behind the glyph's slot";

    // The alerting system's own answer wins over the targets' flags.
    ChainStep quiet = escStep(u"s1"_s, 5,
                           {escTarget(u"user"_s, u"u-x"_s, u"Xi"_s, true), escTarget(u"schedule"_s, u"s"_s, u"S"_s, true)});
    // Both targets are flagged as not paged, yet false on the step lists them both, and true below
    // empties the list. The targets are consulted only when the step has no answer of its own.
    quiet.pagesNobody = false;
    EXPECT_EQ(pagedLabels(b, quiet), (QStringList{u"Xi"_s, u"S"_s}));
    quiet.pagesNobody = true;
    EXPECT_TRUE(pagedLabels(b, quiet).isEmpty());
    // The target's flag comes before the board: Ana is reachable but flagged as not paged, and the
    // demo account is paged when its flag says so. With no flag, an id the board does not know
    // counts as paged.
    EXPECT_FALSE(chainTargetPaged(b, escTarget(u"user"_s, u"u-ana"_s, u"Ana"_s, true)));
    EXPECT_TRUE(chainTargetPaged(b, escTarget(u"user"_s, u"u-demo"_s, u"Demo"_s, false)));
    EXPECT_TRUE(chainTargetPaged(b, escTarget(u"user"_s, u"u-gone"_s, u"Gone"_s)));
}

TEST(EscalationPolicyCards, CaptionsRowsAndFacts)
{
    ChainPolicy live = escPolicy({escStep(u"s1"_s, 5, {kEscAna}), escStep(u"s2"_s, 5, {})}, 3);
    live.steps[1].reachesNobody = true;
    // Two services and another policy point at this one; "Used by" names the services only, in the
    // order given here.
    live.deletable = Deletable{false, {{u"service"_s, u"svc"_s, u"Plant SCADA"_s, {}},
                                       {u"policy"_s, u"p9"_s, u"Other"_s, {}},
                                       {u"service"_s, u"svc2"_s, u"Dosing"_s, {}}}};
    EXPECT_EQ(policyCaption(live, u"North Basin"_s), u"The order an alarm at North Basin escalates through."_s);
    const QList<EscalationRow> facts = policyFacts(live);
    EXPECT_EQ(escTitles(facts), (QStringList{u"Steps"_s, u"Repeat"_s, u"Steps reaching nobody"_s, u"Used by"_s}));
    EXPECT_EQ(facts.at(0).value, u"2"_s);
    EXPECT_EQ(facts.at(1).value, u"3 times"_s);
    EXPECT_EQ(facts.at(2).value, u"1"_s);
    EXPECT_TRUE(facts.at(2).attention);
    EXPECT_EQ(facts.at(3).value, u"Plant SCADA, Dosing"_s);

    // The draft has no steps, an unknown repeat and no service. Its facts keep the same rows, with
    // "Unknown" for the repeat and no attention on the third.
    ChainPolicy draft = escPolicy({}, std::nullopt, false);
    EXPECT_TRUE(policyCaption(draft, {}).startsWith(u"No service points at this policy"_s));
    EXPECT_EQ(policyFacts(draft).at(1).value, u"Unknown"_s);
    EXPECT_FALSE(policyFacts(draft).at(2).attention);
    EXPECT_EQ(policyFacts(draft).at(3).value, u"Nothing — it is a draft"_s);
    EXPECT_TRUE(showsNoStepsRow(draft));
    EXPECT_FALSE(showsTimeline(draft));
    // Without the details of what uses it, a live policy can say no more than that it is in use.
    live.deletable.reset();
    EXPECT_EQ(policyFacts(live).at(3).value, u"In use"_s);

    ChainPolicy fixture = escPolicy({}, 0);
    // With this flag an empty policy counts as intended, so the row about missing steps stays
    // away. The same policy without the flag, checked further down, does show that row.
    fixture.fixture = true;
    EXPECT_FALSE(showsNoStepsRow(fixture));
    EXPECT_FALSE(showsTimeline(fixture));
    EXPECT_TRUE(policyCaption(fixture, {}).startsWith(u"This policy pages nobody by design"_s));
    EXPECT_TRUE(showsNoStepsRow(escPolicy({})));
    EXPECT_FALSE(showsTimeline(escPolicy({}))) << "a live policy without steps has no timeline";
}

TEST(EscalationPolicyCards, StepSubtitles)
{
    // A kind other than person, schedule or rotation is worded "other destination" and keeps its
    // own label.
    ChainStep s = escStep(u"s"_s, 5, {kEscAna, kEscDay, escTarget(u"webhook"_s, u"w"_s, u"Ops hook"_s)});
    EXPECT_EQ(stepSubtitle(s), u"Pages Ana Ortiz (person), Day operators (schedule), Ops hook (other destination)."_s);
    s.reaches = {u"Ana Ortiz"_s, u"Ben Kruger"_s};
    EXPECT_EQ(stepSubtitle(escStep(u"s"_s, 5, {kEscAna})), u"Pages Ana Ortiz (person)."_s);
    EXPECT_TRUE(stepSubtitle(s).endsWith(u"(other destination) — reaching Ana Ortiz, Ben Kruger."_s));
    // The list of people reached still holds two names, so this shows that the flag wins over the
    // list.
    s.reachesNobody = true;
    EXPECT_TRUE(stepSubtitle(s).endsWith(u"(other destination) — which resolves to no one."_s));
    EXPECT_EQ(stepSubtitle(escStep(u"s"_s, 5)), u"Nothing is on this step."_s);
}

TEST(EscalationActions, StepMenuPerPosition)
{
    const ChainPolicy three = escPolicy({escStep(u"s1"_s, 5, {kEscAna}), escStep(u"s2"_s, 5, {kEscAna}), escStep(u"s3"_s, 5, {})});
    const auto labels = [](const ChainPolicy &p, int index) {
        QStringList out;
        for (const auto &c : stepActionChoices(p, index))
            out.append(c.label);
        return out;
    };
    // The first step cannot move earlier. The last one, checked below, cannot move later, and as
    // it has no targets there is nobody to take off either.
    EXPECT_EQ(labels(three, 0), (QStringList{u"Change how long it waits"_s, u"Add someone to this step"_s,
                                             u"Take someone off this step"_s, u"Move later"_s, u"Remove this step"_s}));
    // The middle step has a target and a neighbour on each side, so it gets all six actions.
    EXPECT_EQ(labels(three, 1).size(), 6);
    EXPECT_EQ(labels(three, 2), (QStringList{u"Change how long it waits"_s, u"Add someone to this step"_s,
                                             u"Move earlier"_s, u"Remove this step"_s}));
    EXPECT_EQ(labels(escPolicy({escStep(u"s1"_s, 5, {kEscAna})}), 0).size(), 4) << "a one-step chain offers neither move";
    EXPECT_EQ(stepActionChoices(three, 2).last().detail, u"The chain skips straight to the next one."_s);
    // The index counts from 0, the title from 1.
    EXPECT_EQ(stepActionsTitle(2), u"Step 3"_s);
}

TEST(EscalationActions, ConfirmationsAndSuccessTexts)
{
    ChainPolicy one = escPolicy({escStep(u"s1"_s, 5, {kEscAna})});
    // Removing the only step gets a message of its own, which names the policy and the site,
    // because the chain would then be empty.
    const modal::KorvoConfirmSpec only = removeStepConfirm(one, one.steps.first(), 0, u"North Basin"_s);
    EXPECT_EQ(only.title, u"Remove step 1?"_s);
    EXPECT_EQ(only.confirmLabel, u"Remove step"_s);
    EXPECT_EQ(only.message, u"This is the only step in Plant alarms. Removing it leaves the chain empty, and an alarm "
                            "at North Basin would be raised with nobody told."_s);
    ChainPolicy two = escPolicy({escStep(u"s1"_s, 5, {kEscAna}), escStep(u"s2"_s, 5, {kEscDay})});
    two.steps[1].reaches = {u"Ana Ortiz"_s, u"Ben Kruger"_s};
    EXPECT_EQ(removeStepConfirm(two, two.steps[1], 1, {}).message,
              u"The chain skips straight from the step before it to the one after. It currently reaches Ana Ortiz, "
              "Ben Kruger."_s);
    // Step 1 lists nobody it reaches, so the second sentence is left out. The space before it
    // stays, which is why the expected text ends in one.
    EXPECT_EQ(removeStepConfirm(two, two.steps[0], 0, {}).message,
              u"The chain skips straight from the step before it to the one after. "_s);

    // The choices keep the order of the step's targets, with the kind as the detail.
    const auto off = removeTargetChoices(escStep(u"s"_s, 5, {kEscAna, kEscDay}));
    EXPECT_EQ(off.at(1).label, u"Day operators"_s);
    EXPECT_EQ(off.at(1).detail, u"Schedule"_s);
    EXPECT_EQ(off.at(0).detail, u"Person"_s);
    EXPECT_EQ(removeTargetConfirm(escStep(u"s"_s, 5, {kEscAna, kEscDay}), kEscDay).message,
              u"The step keeps its other destinations and stops paging Day operators."_s);
    // With one target left the message changes from "keeps its other destinations" to a warning
    // that the step is being emptied.
    const modal::KorvoConfirmSpec last = removeTargetConfirm(escStep(u"s"_s, 5, {kEscAna}), kEscAna);
    EXPECT_EQ(last.title, u"Take Ana Ortiz off this step?"_s);
    EXPECT_EQ(last.confirmLabel, u"Take off"_s);
    EXPECT_TRUE(last.message.startsWith(u"This is the only thing on the step"_s));

    EXPECT_EQ(repeatSavedText(u"Plant"_s, 0), u"Plant no longer repeats"_s);
    EXPECT_EQ(repeatSavedText(u"Plant"_s, 1), u"Plant repeats 1 time"_s);
    // A policy's name may itself contain "%1" and must come out unchanged. Filling in the name
    // first and the count in a second QString::arg call would put the count inside the name.
    EXPECT_EQ(repeatSavedText(u"50%1 plan"_s, 3), u"50%1 plan repeats 3 times"_s);
    EXPECT_EQ(delaySavedText(5), u"Step now escalates after 5 minutes"_s);
    // Without steps, or with an unknown wait, the offer falls back to 5 minutes; a known wait such
    // as 45 is carried over.
    EXPECT_EQ(offeredWait(escPolicy({})), 5);
    EXPECT_EQ(offeredWait(two), 5);
    EXPECT_EQ(offeredWait(escPolicy({escStep(u"s1"_s, 45)})), 45);
    EXPECT_EQ(offeredWait(escPolicy({escStep(u"s1"_s, std::nullopt)})), 5);
    // The keys have the form that chainTargetChoices takes for its exclusions, so a step's present
    // targets can be left out of the picker.
    EXPECT_EQ(stepTargetKeys(escStep(u"s"_s, 5, {kEscAna, kEscDay})), (QSet<QString>{u"user:u-ana"_s, u"schedule:sch-day"_s}));
}

TEST(EscalationSectionBlocks, AdminNoteOnlyOnTheFirstPolicyWithoutTheChainRight)
{
    OnCallBoard b = escBoard();
    ChainPolicy first = escPolicy({escStep(u"s1"_s, 5, {kEscAna})});
    first.deletable = Deletable{true, {}};
    // A copy of the first policy, so its id has to change; the anchor key is made from it. The
    // missing deletable is the only other difference.
    ChainPolicy second = first;
    second.id = u"p2"_s;
    second.deletable.reset();
    b.policies = {first, second};

    // The last argument is the right to change the chain. Without it neither editing nor deleting
    // is offered, even though the first policy could be deleted.
    const QList<teamui::EscalationPolicyItem> viewer = teamui::escalationPolicyBlocks(b, u"North Basin"_s, false);
    ASSERT_EQ(viewer.size(), 2);
    EXPECT_TRUE(viewer.at(0).adminNote);
    EXPECT_FALSE(viewer.at(1).adminNote);
    EXPECT_FALSE(viewer.at(0).hasDelete);
    EXPECT_FALSE(viewer.at(0).canEdit);

    // With the right the note disappears from the first policy, and a delete row then depends on
    // whether the policy has a deletable.
    const QList<teamui::EscalationPolicyItem> admin = teamui::escalationPolicyBlocks(b, u"North Basin"_s, true);
    EXPECT_FALSE(admin.at(0).adminNote);
    EXPECT_TRUE(admin.at(0).hasDelete);
    EXPECT_FALSE(admin.at(1).hasDelete) << "no delete row without a deletable";
    EXPECT_EQ(admin.at(1).anchorKey, u"policy:p2"_s);
    EXPECT_EQ(admin.at(0).title, u"PLANT ALARMS"_s);
}
