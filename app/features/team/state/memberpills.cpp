/*
 * Translates one member record into the pills, sentences and credential action shown for that
 * person. Display functions go through effectiveState first, so the pill, the Access value and its
 * subtitle agree on a disabled account. credentialAction deliberately differs: it reads the
 * received state and falls back to the credential when that state is unknown. An optional or empty
 * result means there is nothing to show or offer.
 */
#include "features/team/state/memberpills.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString roleDescription(FlRole role)
{
    switch (role) {
    case FlRole::operatorRole:
        return u"View dashboards and alarms, and acknowledge alerts."_s;
    case FlRole::manager:
        return u"Everything an operator can do, plus shelve alarms for the whole plant and manage the team."_s;
    case FlRole::clientAdmin:
        return u"Everything a manager can do, plus manage managers."_s;
    }
    return {};
}

AccountState effectiveState(const TeamMember &member)
{
    // Only an unknown state gives way to the enabled flag. Unknown with enabled false becomes
    // disabled, while invited with enabled false stays invited, because a state that was received
    // wins.
    if (member.state == AccountState::unknown && !member.enabled)
        return AccountState::disabled;
    return member.state;
}

std::optional<TeamPill> statePillFor(const TeamMember &member) { return accountStatePill(effectiveState(member)); }

std::optional<TeamPill> rowStatePillFor(const TeamMember &member, bool isSelf)
{
    const AccountState state = effectiveState(member);
    // A row has room for one pill here, so "You" takes the place of the state only when the state
    // is unremarkable. The viewer's own account in, say, resetRequired still shows that state
    // instead of "You".
    if (isSelf && (state == AccountState::active || state == AccountState::unknown))
        return TeamPill{TeamPill::Kind::role, u"You"_s, RoleEmphasis::neutral, false};
    return accountStatePill(state);
}

std::optional<TeamPill> originPillFor(const TeamMember &member)
{
    // A missing label and an empty one are treated alike, which also guarantees that the
    // dereference below has a value and that no bare "via " is shown.
    if (member.origin == MemberOrigin::site || member.originLabel.value_or(QString()).isEmpty())
        return std::nullopt;
    return TeamPill{TeamPill::Kind::role, u"via "_s + *member.originLabel, RoleEmphasis::neutral, false};
}

QList<TeamPill> onCallPills(bool onCall, bool unreachable)
{
    QList<TeamPill> pills;
    // Not being on call wins over being unreachable: the unreachable pill appears only as an
    // addition to "On call", never alone.
    if (!onCall)
        return pills;
    pills.append(TeamPill{TeamPill::Kind::role, u"On call"_s, RoleEmphasis::secondary, false});
    if (unreachable)
        pills.append(TeamPill{TeamPill::Kind::unreachable, {}, RoleEmphasis::neutral, false});
    return pills;
}

QList<TeamPill> memberPills(const TeamMember &member, bool isSelf, const QList<TeamPill> &onCall)
{
    // The order of the appends is the order on screen. Unlike rowStatePillFor, "You" is added
    // beside the state pill rather than replacing it, so the viewer can get both.
    QList<TeamPill> pills{rolePillFor(member.role)};
    if (const std::optional<TeamPill> state = statePillFor(member))
        pills.append(*state);
    if (isSelf)
        pills.append(TeamPill{TeamPill::Kind::role, u"You"_s, RoleEmphasis::neutral, false});
    if (const std::optional<TeamPill> origin = originPillFor(member))
        pills.append(*origin);
    pills.append(onCall);
    return pills;
}

QString accessValue(const TeamMember &member)
{
    const AccountState state = effectiveState(member);
    // Unknown is shown as active. Only enabled accounts get this far as unknown, since
    // effectiveState has already turned the others into disabled.
    return state == AccountState::unknown ? label(AccountState::active) : label(state);
}

std::optional<QString> accessSubtitle(const TeamMember &member)
{
    switch (effectiveState(member)) {
    case AccountState::disabled:
        return u"This Fernlo account is signed out of every site. A Fernlo administrator can re-enable it."_s;
    case AccountState::notInvited:
        return u"They have an account but have not been sent an invitation yet."_s;
    case AccountState::invited:
        return u"Invited, not signed in yet. The invitation is good for seven days."_s;
    case AccountState::inviteExpired:
        return u"Their invitation ran out after seven days without a sign-in."_s;
    case AccountState::resetRequired:
        return u"A password reset was sent and has not been completed yet."_s;
    case AccountState::active:
    case AccountState::unknown:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<MemberSheetAction> credentialAction(const TeamMember &member, bool canManageCredentials)
{
    // Members whose access comes from a partner or from staff get no credential action here, even
    // when the viewer holds the right.
    if (!canManageCredentials || member.origin != MemberOrigin::site)
        return std::nullopt;
    // Reads member.state and not effectiveState, so that an unknown state stays recognisable and
    // can be settled by the credential below. Accounts that have yet to complete an invitation get
    // a resend; active and resetRequired ones get a reset.
    switch (member.state) {
    case AccountState::invited:
    case AccountState::inviteExpired:
    case AccountState::notInvited:
        return MemberSheetAction::resendInvite;
    case AccountState::active:
    case AccountState::resetRequired:
        return MemberSheetAction::resetPassword;
    case AccountState::disabled:
        return std::nullopt;
    case AccountState::unknown:
        // Fallback for records without a known state: an invited credential gives resendInvite, an
        // active one gives resetPassword, and anything else offers no action rather than a guess.
        switch (member.credential) {
        case CredentialState::invited:
            return MemberSheetAction::resendInvite;
        case CredentialState::active:
            return MemberSheetAction::resetPassword;
        case CredentialState::other:
        case CredentialState::unknown:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QString originReason(const TeamMember &member)
{
    switch (member.origin) {
    case MemberOrigin::staff:
        return u"Brenwick Controls staff. Their access is not managed here."_s;
    case MemberOrigin::partner: {
        // Without a label the partner is named "Partner", as the roster does.
        const QString partner = member.originLabel.value_or(QString()).isEmpty() ? u"Partner"_s : *member.originLabel;
        // The partner's name is used twice, so the "Partner" fallback is settled once above to
        // keep both halves of the text consistent.
        return partner + u" manages this person's access. Their role applies at every site "_s + partner +
               u" manages."_s;
    }
    case MemberOrigin::site:
        return {};
    }
    return {};
}

std::optional<QString> channelSentence(const QStringList &channels)
{
    // Needed before the joining below, which takes the first or last word and so requires at least
    // one.
    if (channels.isEmpty())
        return std::nullopt;
    QStringList words;
    for (const QString &channel : channels) {
        if (channel == u"sms"_s)
            words.append(u"text message"_s);
        else if (channel == u"voice"_s)
            words.append(u"phone call"_s);
        else
            words.append(channel);
    }
    if (words.size() == 1)
        return u"By "_s + words.first() + u"."_s;
    // The last word must be taken off before the join, or it would appear twice. For sms, voice
    // and email the remaining "text message, phone call" is joined with a comma and "and email."
    // follows. With two channels a single word remains, so no comma appears. Channels without a
    // translation pass through as they are.
    const QString last = words.takeLast();
    return u"By "_s + words.join(u", "_s) + u" and "_s + last + u"."_s;
}

} // namespace korvo
