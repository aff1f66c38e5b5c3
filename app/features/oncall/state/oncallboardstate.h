#pragma once
// The on-call board view's state for one site: whether the viewer may read
// the site's on-call setup, the rights the sections act on, and the board as
// it loads (kept while it loads again and beside a failed reload). Built
// from the rights and the site's board by a pure builder.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/oncallboarddata.h"

#include <QString>

namespace korvo {

struct OnCallBoardState {
    // A site is given and the viewer may not read its on-call setup: the
    // managers' card shows instead of the board.
    bool noRight = false;
    OnCallRights rights;
    // Loading while there is no site or no right.
    AsyncValue<OnCallBoard> board;

    // The alerting system could not be read: the board says so, or the read
    // failed with no board to show. A board shown stays through a failed reload.
    [[nodiscard]] bool unknown() const;
    bool operator==(const OnCallBoardState &) const = default;
};

struct OnCallBoardInputs {
    QString siteId;
    OnCallRights rights;
    // Only read with a site and the read right.
    AsyncValue<OnCallBoard> board;
};

// Whether the inputs let the board be read: a site, and the read right there.
[[nodiscard]] bool mayReadOnCallBoard(const OnCallBoardInputs &in);
[[nodiscard]] OnCallBoardState onCallBoardState(const OnCallBoardInputs &in);

// Keyed by site id; reads the site's board only when the viewer may.
extern const Family<Provider<OnCallBoardState>, QString> onCallBoardStateProvider;

} // namespace korvo
