#pragma once
// The pills of a person wherever people are listed (team rosters, the view-as
// picker): a role pill with its emphasis, and the account-state pill.

#include "design_system/components/rows/statusrecipe.h"
#include "domain/entities/accountstate.h"
#include "domain/entities/flrole.h"

#include <QString>

#include <optional>

namespace korvo {

// The emphasis of a role pill (its colour).
using RoleEmphasis = ds::RoleEmphasis;

// One pill of a member: a role pill (with its emphasis, muted or not), an
// attention pill or an unreachable pill.
struct TeamPill {
    enum class Kind { role, attention, unreachable };
    Kind kind = Kind::role;
    QString label;
    RoleEmphasis emphasis = RoleEmphasis::neutral;
    bool muted = false;

    bool operator==(const TeamPill &) const = default;
};

[[nodiscard]] RoleEmphasis roleEmphasis(FlRole role);
[[nodiscard]] TeamPill rolePillFor(FlRole role);
// The state pill; none for unknown.
[[nodiscard]] std::optional<TeamPill> accountStatePill(AccountState state);

} // namespace korvo
