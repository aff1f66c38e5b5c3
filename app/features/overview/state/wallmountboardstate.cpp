/*
 * Builds the board's state from the overview page and the clock, and offers it and the top strip's
 * state as providers that follow the values they watch.
 */
#include "features/overview/state/wallmountboardstate.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/asyncmap.h"
#include "dashboard_state/freshness/freshnessnotifier.h"
#include "data/sites/activesiteprovider.h"

using namespace Qt::StringLiterals;

namespace korvo {

WallMountBoardState wallMountBoardState(const WallMountBoardInputs &in)
{
    WallMountBoardState state;
    state.board = mapAsync(in.page, [&in](const OverviewPage &page) {
        WallBoard board;
        // An empty page gives a default board, whose empty plan makes isEmpty() true, and
        // page.groups is not dereferenced.
        if (page.isEmpty())
            return board;
        board.groups = page.groups;
        board.snapshot = page.snapshot;
        board.conditions = page.conditions;
        board.plan = planBoard(*page.groups, page.snapshot ? &*page.snapshot : nullptr, page.conditions);
        // The time takes part in the board's comparison, so it is set only while a group erupts;
        // otherwise each new time would make an unchanged board compare unequal.
        if (board.plan.eruptingGroup && board.plan.eruptingBreach)
            board.now = in.now;
        return board;
    });
    return state;
}

const Provider<WallMountBoardState> wallMountBoardStateProvider(u"wallMountBoardStateProvider"_s, [](Ref &ref) {
    WallMountBoardInputs in;
    in.page = ref.watch(commandCenterStateProvider).boardPage;
    in.now = ref.watch(freshnessClockProvider)();
    return wallMountBoardState(in);
});

const Provider<BoardTopStripState> boardTopStripStateProvider(u"boardTopStripStateProvider"_s, [](Ref &ref) {
    const std::optional<Site> &site = ref.watch(activeSiteProvider);
    return BoardTopStripState{site ? site->name : QString(), ref.watch(freshnessProvider)};
});

} // namespace korvo
