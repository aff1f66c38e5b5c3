// The escalation stepper's rows as QML reads them: their kinds in drawing
// order for chains with and without a repeat, and the marker beside each
// person a step pages now.
#include "features/oncall/ui/escalationsteppermodel.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

using Kind = EscalationStepKind;
using Marker = EscalationStepper::EntryMarker;

// Every step gets the same five-minute delay, and the expected text "Waits 5 minutes" further down
// rests on that number.
ChainStep rowsStep(const QList<ChainTarget> &targets)
{
    ChainStep step;
    step.delayMinutes = 5;
    step.targets = targets;
    return step;
}

// Builds a chain of `steps` steps without targets. `repeat` is passed on untouched, so an absent
// value stays distinct from 0.
ChainPolicy rowsPolicy(int steps, std::optional<int> repeat)
{
    ChainPolicy policy;
    policy.repeat = repeat;
    for (int i = 0; i < steps; ++i)
        policy.steps.append(rowsStep({}));
    return policy;
}

QList<Kind> kindsOf(const QList<EscalationStepperRow> &rows)
{
    QList<Kind> kinds;
    for (const EscalationStepperRow &row : rows)
        kinds.append(row.kind);
    return kinds;
}

} // namespace

TEST(EscalationStepperRows, KindsInDrawingOrder)
{
    const QDateTime now(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);
    struct Case {
        const char *name;
        int steps;
        std::optional<int> repeat;
        QList<Kind> kinds;
    };
    // Each step has a row, with a wait between neighbours. A wait follows the last step only when
    // the repeat count is known and above zero, and one repeat row closes the list. Two steps
    // repeating twice give 2 steps + 2 waits + 1 repeat = 5 rows; with repeat 0 or unknown the
    // second wait drops out and 4 remain.
    const Case cases[] = {
        {"no steps", 0, 0, {Kind::repeat}},
        {"no steps, repeating", 0, 2, {Kind::repeat}},
        {"two steps, no repeat", 2, 0, {Kind::step, Kind::wait, Kind::step, Kind::repeat}},
        {"two steps, repeat unknown", 2, std::nullopt, {Kind::step, Kind::wait, Kind::step, Kind::repeat}},
        {"two steps, repeating", 2, 2, {Kind::step, Kind::wait, Kind::step, Kind::wait, Kind::repeat}},
    };
    for (const Case &c : cases) {
        const QList<EscalationStepperRow> rows = escalationStepperRows(rowsPolicy(c.steps, c.repeat), {}, now, false);
        EXPECT_EQ(kindsOf(rows), c.kinds) << c.name;
        // last() needs a non-empty list. That holds even for a chain without steps, because the
        // repeat row is still drawn; hasSteps then tells the two situations apart.
        EXPECT_EQ(rows.last().kindValue(), int(Kind::repeat)) << c.name;
        EXPECT_EQ(rows.last().hasSteps, c.steps > 0) << c.name;
    }
    const QList<EscalationStepperRow> rows = escalationStepperRows(rowsPolicy(2, 2), {}, now, false);
    // Rows are step, wait, step, wait, repeat, so row 3 is the second wait. Its index is the
    // zero-based position of the step it follows, not its own row number.
    EXPECT_EQ(rows.at(3).index, 1) << "the wait after the last step";
    EXPECT_EQ(rows.at(3).spoken, u"Waits 5 minutes for an acknowledgement, then starts again from step 1"_s);
}

TEST(EscalationStepperRows, AZeroWaitReadsAsAnImmediateStep)
{
    const QDateTime now(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);
    ChainPolicy policy = rowsPolicy(2, 1);
    // A delay of 0 keeps its wait row and changes only the wording; the row count matches that of
    // a chain with real delays.
    policy.steps[0].delayMinutes = 0;
    policy.steps[1].delayMinutes = 0;
    const QList<EscalationStepperRow> rows = escalationStepperRows(policy, {}, now, false);
    // The assertion stops the test here on a mismatch, since rows 1 and 3 are read by position
    // below.
    ASSERT_EQ(kindsOf(rows), (QList<Kind>{Kind::step, Kind::wait, Kind::step, Kind::wait, Kind::repeat}));
    EXPECT_EQ(rows.at(1).spoken, u"Moves to step 2 straight away, without waiting for an acknowledgement"_s);
    EXPECT_EQ(rows.at(1).delayHtml, u"straight away"_s);
    EXPECT_EQ(rows.at(3).spoken, u"Starts again from step 1 straight away, without waiting for an acknowledgement"_s);
}

TEST(EscalationStepperRows, MarksWhoAStepPagesNow)
{
    const QDateTime now(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);
    OnCallBoard board;
    board.unknown = false;
    BoardPerson ana;
    ana.goalertUserId = u"u-ana"_s;
    ana.label = u"Ana Ortiz"_s;
    ana.reachable = true;
    ana.channels = {u"sms"_s};
    BoardPerson ben = ana;
    ben.goalertUserId = u"u-ben"_s;
    ben.label = u"Ben Ruiz"_s;
    ben.reachable = false;
    ben.channels = {};
    // The copy keeps Ana's reachable flag and her sms channel. The missing marker expected for
    // this person therefore comes from not being paged, not from lacking a way to be reached.
    BoardPerson demo = ana;
    demo.goalertUserId = u"u-demo"_s;
    demo.label = u"Demo"_s;
    demo.demoAccount = true;
    demo.notPaged = true;
    board.people = {ana, ben, demo};
    ChainPolicy policy;
    policy.repeat = 0;
    policy.steps = {rowsStep({ChainTarget{u"user"_s, u"u-ana"_s, u"Ana Ortiz"_s, false, std::nullopt},
                              ChainTarget{u"user"_s, u"u-ben"_s, u"Ben Ruiz"_s, false, std::nullopt},
                              ChainTarget{u"user"_s, u"u-demo"_s, u"Demo"_s, false, true}})};

    const QList<EscalationStepperRow> rows = escalationStepperRows(policy, board, now, false);
    // One step with repeat 0 has no wait after it, which leaves the step row and the repeat row.
    ASSERT_EQ(rows.size(), 2);
    const EscalationStepperRow &step = rows.first();
    ASSERT_EQ(step.lines.size(), 3);
    const QList<Marker> markers{step.lines.at(0).marker, step.lines.at(1).marker, step.lines.at(2).marker};
    EXPECT_EQ(markers, (QList<Marker>{Marker::reachable, Marker::unreachable, Marker::none}));
    EXPECT_EQ(step.lines.at(1).markerValue(), int(Marker::unreachable));
    EXPECT_EQ(step.lines.at(1).text, u"Ben Ruiz is paged directly and can’t be reached"_s);
    // Chips follow the step's targets, so the demo account has one although it is not paged.
    EXPECT_EQ(step.chips.size(), 3);
    EXPECT_EQ(step.chips.first().kind, u"Person"_s);
}
