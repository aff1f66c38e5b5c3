/*
 * Maps account states to their wire text and display label, and back from the wire. The reverse
 * lookup compares against wire() itself, so the spellings exist in one place only.
 */
#include "domain/entities/accountstate.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
// accountStateFromWire can only find states listed here; a new enumerator left out would be read
// as unknown.
constexpr AccountState kAccountStates[] = {AccountState::active,        AccountState::notInvited,
                                           AccountState::invited,       AccountState::inviteExpired,
                                           AccountState::resetRequired, AccountState::disabled,
                                           AccountState::unknown};
} // namespace

QString wire(AccountState state)
{
    // Without a default case, compilers can warn about an enumerator that is not handled. unknown
    // leaves the switch and shares the final return.
    switch (state) {
    case AccountState::active: return u"active"_s;
    case AccountState::notInvited: return u"not_invited"_s;
    case AccountState::invited: return u"invited"_s;
    case AccountState::inviteExpired: return u"invite_expired"_s;
    case AccountState::resetRequired: return u"reset_required"_s;
    case AccountState::disabled: return u"disabled"_s;
    case AccountState::unknown: break;
    }
    return u"unknown"_s;
}

QString label(AccountState state)
{
    switch (state) {
    case AccountState::active: return u"Active"_s;
    case AccountState::notInvited: return u"Not invited"_s;
    case AccountState::invited: return u"Invited"_s;
    case AccountState::inviteExpired: return u"Invite expired"_s;
    case AccountState::resetRequired: return u"Reset required"_s;
    case AccountState::disabled: return u"Disabled"_s;
    case AccountState::unknown: break;
    }
    // Empty rather than a word, so a caller that shows the label must cope with no text.
    return QString();
}

bool attention(AccountState state)
{
    // A pending invitation does not count: invited gives false, inviteExpired true.
    return state == AccountState::inviteExpired || state == AccountState::resetRequired
           || state == AccountState::disabled;
}

AccountState accountStateFromWire(const std::optional<QString> &text)
{
    if (!text)
        return AccountState::unknown;
    for (const AccountState state : kAccountStates) {
        // The comparison is case-sensitive: "invite_expired" gives inviteExpired, while
        // "Invite_Expired" runs through the whole table and ends as unknown.
        if (wire(state) == *text)
            return state;
    }
    return AccountState::unknown;
}

} // namespace korvo
