// The board view frame's computing half: which blockers link to a card on
// the board and on which tab, the can't-delete sheet's rows, and where a
// scroll into view stops.
#include "features/oncall/state/oncalldependents.h"
#include "features/oncall/ui/oncalldeletions.h"
#include "features/oncall/ui/oncallscroll.h"
#include "oncallfixtures.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Every blocker gets the same name unless told otherwise, so the cases differ by kind and id
// alone. The detail stays empty, which is why the policy sentence further down names no step.
DeleteBlocker dependentBlocker(const QString &kind, const QString &id, const QString &name = u"X"_s)
{
    return DeleteBlocker{kind, id, name, QString()};
}

} // namespace

TEST(OnCallFrameJumps, BlockersLinkOnlyToWhatTheBoardStillHas)
{
    const OnCallBoard board = OnCallBoard::fromJson(test::jsonOf(test::kOnCallBoardJson), u"nb"_s);
    // Without this check an unparsed board would still satisfy the cases that expect no jump.
    ASSERT_FALSE(board.schedules.isEmpty());
    struct Case {
        const char *name;
        DeleteBlocker blocker;
        std::optional<OnCallJump> jump;
    };
    // The kind picks both the list searched and the tab, and the anchor key is the kind and id
    // joined by a colon. So sch-day given as a policy finds nothing, p1 given as a service has no
    // card, and rot-w gets no link even though that rotation is on the board.
    const QList<Case> cases{
        {"a schedule on the board", dependentBlocker(u"schedule"_s, u"sch-day"_s),
         OnCallJump{OnCallSection::onCall, u"schedule:sch-day"_s}},
        {"a policy on the board", dependentBlocker(u"policy"_s, u"p1"_s), OnCallJump{OnCallSection::escalation, u"policy:p1"_s}},
        {"a schedule gone from the board", dependentBlocker(u"schedule"_s, u"sch-gone"_s), std::nullopt},
        {"a policy gone from the board", dependentBlocker(u"policy"_s, u"p9"_s), std::nullopt},
        {"a policy id that names a schedule", dependentBlocker(u"policy"_s, u"sch-day"_s), std::nullopt},
        {"a service", dependentBlocker(u"service"_s, u"p1"_s), std::nullopt},
        {"another kind", dependentBlocker(u"rotation"_s, u"rot-w"_s), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jumpTo(board, c.blocker), c.jump);
    }

    QList<DeleteBlocker> blockers;
    for (const Case &c : cases)
        blockers.append(c.blocker);
    const QList<DependentRow> rows = dependentRows(board, blockers);
    // Stops the test on a size mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(rows.size(), cases.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].blocker, cases[i].blocker) << "in the given order";
        EXPECT_EQ(rows[i].jumpTo, cases[i].jump);
    }
    // The first three rows are the schedule, the policy and the schedule that is gone, so index 1
    // must link and index 2 must not.
    const QList<teamui::CantDeleteRowItem> forQml = teamui::cantDeleteSheetRows(rows.mid(0, 3));
    EXPECT_EQ(forQml.at(1).title, u"The X escalation policy still pages it."_s);
    EXPECT_TRUE(forQml.at(1).jumps);
    EXPECT_FALSE(forQml.at(2).jumps);
    EXPECT_EQ(deletePolicyQuestion(u"Plant"_s), u"Delete the Plant escalation policy?"_s);
}

TEST(OnCallFrameJumps, ScrollStopsWithTheCardAtTheTopAsFarAsTheContentGoes)
{
    // item top, origin, content height, view height → content position
    EXPECT_EQ(teamui::scrollTargetFor(400, 0, 2000, 600), 400);
    // The last position that still fills the view is 2000 - 600 = 1400.
    EXPECT_EQ(teamui::scrollTargetFor(1800, 0, 2000, 600), 1400) << "no further than the end";
    EXPECT_EQ(teamui::scrollTargetFor(-20, 0, 2000, 600), 0);
    // Here that limit would be 400 - 600 = -200, yet the result stays at the origin, 0.
    EXPECT_EQ(teamui::scrollTargetFor(300, 0, 400, 600), 0) << "content shorter than the view";
    // An origin of -50 does not shift a target already in range: 300 stays 300.
    EXPECT_EQ(teamui::scrollTargetFor(300, -50, 2000, 600), 300);
    const QEasingCurve curve = teamui::scrollIntoViewCurve();
    // Halfway in time is halfway in distance, so the two checks below describe a slow start and a
    // slow finish around that midpoint.
    EXPECT_NEAR(curve.valueForProgress(0.5), 0.5, 1e-3);
    EXPECT_LT(curve.valueForProgress(0.1), 0.1) << "eases in";
    EXPECT_GT(curve.valueForProgress(0.9), 0.9) << "eases out";
}
