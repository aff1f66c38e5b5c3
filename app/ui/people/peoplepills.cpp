/*
 * Maps a role or an account state to the pill that shows it, taking the text from label() and
 * choosing kind, emphasis and muting here.
 */
#include "ui/people/peoplepills.h"

using namespace Qt::StringLiterals;

namespace korvo {

RoleEmphasis roleEmphasis(FlRole role)
{
    // There is no default case, so compilers can warn when a role is added; the return below
    // covers values outside the enum.
    switch (role) {
    case FlRole::operatorRole:
        return RoleEmphasis::neutral;
    case FlRole::manager:
        return RoleEmphasis::secondary;
    case FlRole::clientAdmin:
        return RoleEmphasis::primary;
    }
    return RoleEmphasis::neutral;
}

TeamPill rolePillFor(FlRole role) { return TeamPill{TeamPill::Kind::role, label(role), roleEmphasis(role), false}; }

std::optional<TeamPill> accountStatePill(AccountState state)
{
    switch (state) {
    case AccountState::disabled:
        // The only muted pill, which sets a disabled account apart from the other states.
        return TeamPill{TeamPill::Kind::role, label(state), RoleEmphasis::neutral, true};
    case AccountState::inviteExpired:
    case AccountState::resetRequired:
        return TeamPill{TeamPill::Kind::attention, label(state), RoleEmphasis::neutral, false};
    case AccountState::active:
    case AccountState::invited:
    case AccountState::notInvited:
        return TeamPill{TeamPill::Kind::role, label(state), RoleEmphasis::neutral, false};
    case AccountState::unknown:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace korvo
