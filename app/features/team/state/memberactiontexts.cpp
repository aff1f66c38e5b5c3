/*
 * Turns decisions about a team member into rules and English text: who may act, what a
 * confirmation asks, and what is reported afterwards. The confirmation builders return a title,
 * message and button label, and the role and remove ones both end their message with the shared
 * last-admin warning. Outcome functions build a finished sentence or fragment, which
 * withRosterNotRefreshed can then extend. Everything here is computed from the arguments, so no
 * call order or stored state matters beyond that wrapping.
 */
#include "features/team/state/memberactiontexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

bool isWrite(MemberSheetAction action)
{
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added action. Until such an action is listed it falls through to the final return and counts
    // as not writing.
    switch (action) {
    case MemberSheetAction::changeRole:
    case MemberSheetAction::remove:
    case MemberSheetAction::resendInvite:
    case MemberSheetAction::resetPassword:
    case MemberSheetAction::setPhone:
        return true;
    case MemberSheetAction::openPartnerTeam:
    case MemberSheetAction::viewAs:
        return false;
    }
    return false;
}

bool canManageCredentials(const std::optional<FlClaims> &claims, const QString &slug)
{
    // Missing claims grant nothing, and this test has to come before the claims are dereferenced
    // below. A super admin passes whatever the slug is; for others the role at that slug must be
    // exactly clientAdmin.
    if (!claims)
        return false;
    return claims->superAdmin || claims->roleFor(slug) == FlRole::clientAdmin;
}

QString addMemberOutcomeText(std::optional<AddMemberOutcome> outcome, const QString &email, const QString &where)
{
    // An empty optional compares unequal to both outcomes, so a missing outcome ends in the "is
    // already" text, the same as an outcome that is neither created nor addedExisting.
    if (outcome == AddMemberOutcome::created)
        return u"Invitation sent to "_s + email;
    if (outcome == AddMemberOutcome::addedExisting)
        return email + u" added"_s;
    return email + u" is already "_s + where;
}

QString teamLastAdminLine(bool isLastClientAdmin, const QString &scope)
{
    // The empty result lets callers append this line unconditionally. The real text starts with a
    // space for the same reason: it follows a finished sentence, and without that space the two
    // would run together.
    if (!isLastClientAdmin)
        return {};
    return u" They are the only client admin at "_s + scope +
           u". Nobody else here will be able to manage managers."_s;
}

ConfirmTexts roleConfirmTexts(const TeamMember &member, bool isLastClientAdmin, FlRole newRole, const QString &scope)
{
    QString message;
    // The direction comes from the declaration order of FlRole, so reordering its enumerators
    // would swap the messages. Going from operatorRole to manager gives one sentence; going to
    // clientAdmin adds the one about managing managers. The test is strict, so an unchanged role
    // doesn't count as a raise.
    if (member.role < newRole) {
        message = member.email + u" will be able to shelve alarms for the whole plant and manage the team."_s;
        if (newRole == FlRole::clientAdmin)
            message += u" They will also be able to manage managers."_s;
    } else {
        message = member.email + u" will no longer be able to shelve alarms or manage the team."_s;
    }
    message += teamLastAdminLine(isLastClientAdmin, scope);
    return {u"Change role?"_s, message, u"Change role"_s};
}

ConfirmTexts removeConfirmTexts(const TeamMember &member, bool isLastClientAdmin, const QString &siteName)
{
    return {u"Remove member?"_s,
            member.email +
                u" will lose access to this site. They keep access to any other sites they belong to."_s +
                teamLastAdminLine(isLastClientAdmin, siteName),
            u"Remove"_s};
}

ConfirmTexts credentialConfirmTexts(const TeamMember &member, bool resend)
{
    if (resend)
        return {u"Resend invite?"_s,
                member.email +
                    u" will get a new invitation email with a fresh temporary password, good for seven days. "
                    u"Their previous temporary password will stop working."_s,
                u"Resend invite"_s};
    return {u"Reset password?"_s,
            member.email +
                u" will get an email with a link to choose a new password. Their current password stops working "
                u"right away. You never see their password."_s,
            u"Send reset"_s};
}

QString roleChangedText(const QString &email, FlRole role) { return email + u" is now "_s + label(role); }
QString removedText(const QString &email) { return email + u" removed"_s; }

QString credentialSentText(const QString &email, bool resend)
{
    return (resend ? u"Invite resent to "_s : u"Password reset sent to "_s) + email;
}

QString phoneSavedText(const QString &email, bool removed)
{
    if (removed)
        return u"Mobile number removed for "_s + email;
    return u"Mobile number saved. "_s + email + u" will be asked to verify it."_s;
}

QString withRosterNotRefreshed(const QString &text)
{
    // A text that ends its own sentence takes the note as a second one.
    const QString note = u"The roster could not be refreshed — pull to refresh."_s;
    return text.endsWith(u'.') ? text + u' ' + note : text + u". "_s + note;
}

} // namespace korvo
