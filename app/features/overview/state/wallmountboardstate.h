#pragma once
// The wall-mount board's state: the board's plan of the live overview
// dashboard (promoted groups, the groups that make cells, the chart slots,
// the erupting breach and group, which band stands in the list) beside the
// composed groups, the snapshot and the alarm conditions it was made from,
// and the time the eruption cell's texts are made for. It follows the
// command center's board page: loading, failure and reload pass through.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "dashboard_state/freshness/freshness.h"
#include "features/overview/state/commandcenterstate.h"
#include "features/overview/state/wallboard.h"

#include <QDateTime>

#include <optional>

namespace korvo {

struct WallBoard {
    CcGroups groups;
    std::optional<OverviewSnapshot> snapshot;
    AlarmConditions conditions;
    BoardPlan plan;
    // Set while a breach erupts.
    QDateTime now;

    // No group makes a cell (or there is no overview).
    [[nodiscard]] bool isEmpty() const { return plan.boardGroups.isEmpty(); }
    bool operator==(const WallBoard &) const = default;
};

struct WallMountBoardState {
    AsyncValue<WallBoard> board;
    bool operator==(const WallMountBoardState &) const = default;
};

struct WallMountBoardInputs {
    AsyncValue<OverviewPage> page;
    QDateTime now;
};

[[nodiscard]] WallMountBoardState wallMountBoardState(const WallMountBoardInputs &in);

// The board of the active site's overview.
extern const Provider<WallMountBoardState> wallMountBoardStateProvider;

// What the board's top strip shows beside its clock: the active site's name
// (empty without a site) and the data freshness.
struct BoardTopStripState {
    QString siteName;
    Freshness freshness;
    bool operator==(const BoardTopStripState &) const = default;
};

extern const Provider<BoardTopStripState> boardTopStripStateProvider;

} // namespace korvo
