// The on-call board view's state from its inputs (the managers' card, the
// board passed through its load, the unknown board) and the content shown
// for it in each section.
#include "features/oncall/state/oncallboardstate.h"
#include "features/oncall/ui/oncallboardcontent.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::teamui::OnCallBoardContent;

namespace {

const QDateTime kBoardNow = QDateTime::fromString(u"2026-11-04T15:00:00Z"_s, Qt::ISODate);

// Gives a board that was read ageSeconds before kBoardNow: readBoard(360) has asOf at 14:54:00.
// The unknown flag is cleared here so that the state treats it as a real answer.
OnCallBoard readBoard(int ageSeconds)
{
    OnCallBoard board;
    board.unknown = false;
    board.days = 14;
    board.asOf = kBoardNow.addSecs(-ageSeconds);
    return board;
}

} // namespace

// Each row gives one set of inputs and the state derived from it. Without a site or without the
// read right, the board handed in is replaced by a loading one, which is why those two rows expect
// loading and no board although the input holds data.
TEST(OnCallBoardState, FromSiteRightsAndBoard)
{
    const OnCallRights manager{false, true, true};
    const AsyncValue<OnCallBoard> board = AsyncValue<OnCallBoard>::data(readBoard(60));
    const AsyncValue<OnCallBoard> failed =
        AsyncValue<OnCallBoard>::error(std::make_exception_ptr(std::runtime_error("503")));
    const struct {
        const char *name;
        OnCallBoardInputs in;
        bool noRight;
        bool loading;
        bool unknown;
        bool hasBoard;
    } rows[] = {
        {"no site: loading, no card", {QString(), manager, board}, false, true, false, false},
        {"no read right: the managers' card, nothing read", {u"nb"_s, {}, board}, true, true, false, false},
        {"the first load", {u"nb"_s, manager, AsyncValue<OnCallBoard>::loading()}, false, true, false, false},
        {"a board", {u"nb"_s, manager, board}, false, false, false, true},
        {"a board saying unknown",
         {u"nb"_s, manager, AsyncValue<OnCallBoard>::data(OnCallBoard::unknownBoard())}, false, false, true, true},
        {"a failed first read", {u"nb"_s, manager, failed}, false, false, true, false},
        {"a failed reload keeps the board",
         {u"nb"_s, manager, AsyncValue<OnCallBoard>::errorAfter(board, std::make_exception_ptr(std::runtime_error("x")))},
         false, false, false, true},
        {"a reload keeps the board", {u"nb"_s, manager, board.asLoading(false)}, false, true, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const OnCallBoardState state = onCallBoardState(row.in);
        EXPECT_EQ(state.noRight, row.noRight);
        EXPECT_EQ(state.board.isLoading(), row.loading);
        // Unknown has two sources: a board that itself says unknown, which still counts as a
        // value, and a failed read with no earlier value. An error or a reload that carries an
        // earlier board is not unknown.
        EXPECT_EQ(state.unknown(), row.unknown);
        EXPECT_EQ(state.board.valueOrNull() != nullptr, row.hasBoard);
        // An empty site id resets the rights to their defaults, even when manager rights were
        // passed in.
        EXPECT_EQ(state.rights, row.in.siteId.isEmpty() ? OnCallRights{} : row.in.rights);
    }
}

TEST(OnCallBoardState, ContentOfEachSection)
{
    const std::chrono::milliseconds staleAfter{300'000};
    OnCallBoardState state;
    state.rights = {true, true, true};
    // An age of 360 seconds lies above the 300 second limit, so the dot is stale, and 360 / 60
    // gives the "6m" of the stamp.
    state.board = AsyncValue<OnCallBoard>::data(readBoard(360));
    OnCallBoardContent content = OnCallBoardContent::of(state, OnCallSection::onCall, u"North Basin"_s, kBoardNow, staleAfter);
    EXPECT_EQ(content.headerTitle, u"On call at North Basin"_s);
    EXPECT_EQ(content.stamp, u"Read 6m ago · next 14 days"_s);
    EXPECT_EQ(content.readDot, OnCallReadDot::stale);
    EXPECT_TRUE(content.hasBoard());
    EXPECT_EQ(content.now, kBoardNow);
    EXPECT_TRUE(content.canEditChain && content.canManage);
    EXPECT_TRUE(content.cardTitle.isEmpty());

    // The same state in the other section: the title changes and the stamp drops the days ahead,
    // which belong to the on-call section.
    content = OnCallBoardContent::of(state, OnCallSection::escalation, u"North Basin"_s, kBoardNow, staleAfter);
    EXPECT_EQ(content.headerTitle, u"Escalation at North Basin"_s);
    EXPECT_EQ(content.stamp, u"Read 6m ago"_s);

    // The async value does hold a board here, yet the content's hasBoard() is false, because a
    // board saying unknown leads to the card. The stamp and the dot go blank with it, since there
    // is no read to date.
    state.board = AsyncValue<OnCallBoard>::data(OnCallBoard::unknownBoard());
    content = OnCallBoardContent::of(state, OnCallSection::onCall, u"North Basin"_s, kBoardNow, staleAfter);
    EXPECT_TRUE(content.unknown);
    EXPECT_FALSE(content.hasBoard());
    EXPECT_EQ(content.cardTitle, u"We could not read the alerting system"_s);
    EXPECT_TRUE(content.stamp.isEmpty());
    EXPECT_EQ(content.readDot, OnCallReadDot::none);

    // Goes through onCallBoardState with empty rights, so noRight is derived and not set by hand.
    // The managers' card then takes the title, and unknown stays false.
    state = onCallBoardState({u"nb"_s, {}, AsyncValue<OnCallBoard>::loading()});
    content = OnCallBoardContent::of(state, OnCallSection::onCall, u"North Basin"_s, kBoardNow, staleAfter);
    EXPECT_TRUE(content.noRight);
    EXPECT_FALSE(content.unknown);
    EXPECT_EQ(content.cardTitle, u"On call is for managers"_s);
    EXPECT_TRUE(content.cardSubtitle.contains(u"Ask a manager at North Basin"_s));
    EXPECT_EQ(content.retryLabel, u"Try again"_s);
}
