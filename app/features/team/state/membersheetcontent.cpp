/*
 * Assembles the member sheet as plain data: an ordered list of cards, each holding rows that
 * either inform or carry an action. memberSheetCards decides which cards appear and delegates the
 * larger ones to helpers, which build their rows through readOnly and actionRow. The subject
 * supplies facts about the member, the setting supplies the viewer's rights, the site and the
 * time. Nothing is performed here; an action row merely names the MemberSheetAction it stands for.
 */
#include "features/team/state/membersheetcontent.h"

#include "design_system/formats/korvoformats.h"
#include "ui/people/lastactivity.h"
#include "features/oncall/state/siteoncall.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Leaves action unset, which is what marks a row as not tappable, and leaves key empty. Callers
// that need a key set it on the returned row.
MemberSheetRow readOnly(QString title, QString value = {}, QString subtitle = {}, bool attention = false)
{
    MemberSheetRow row;
    row.title = std::move(title);
    row.value = std::move(value);
    row.subtitle = std::move(subtitle);
    row.attention = attention;
    return row;
}

// Leaves value and attention at their defaults; verificationCard fills them in afterwards.
MemberSheetRow actionRow(QString key, QString title, MemberSheetAction action,
                         MemberSheetIcon icon = MemberSheetIcon::none, QString subtitle = {})
{
    MemberSheetRow row;
    row.key = std::move(key);
    row.title = std::move(title);
    row.subtitle = std::move(subtitle);
    row.action = action;
    row.icon = icon;
    return row;
}

MemberSheetCard accessCard(const MemberSheetSubject &s, const MemberSheetSetting &setting)
{
    const TeamMember &m = s.member;
    MemberSheetCard card{u"access"_s, u"Access"_s, {}, {}};
    // Duplicate roles replace the role's description with the repair hint and also raise the
    // attention flag, so the row stands out only in that case.
    card.rows.append(readOnly(u"Role"_s, label(m.role),
                              s.hasDuplicateRoles ? u"Two roles are recorded for this account — showing the higher "
                                                    u"one. Changing the role will repair it."_s
                                                  : roleDescription(m.role),
                              s.hasDuplicateRoles));
    // Value, subtitle and attention all derive from the effective state, so an unknown but not
    // enabled account reads as disabled in all three. A missing subtitle becomes an empty string.
    card.rows.append(readOnly(u"Access"_s, accessValue(m), accessSubtitle(m).value_or(QString()),
                              attention(effectiveState(m))));
    // Tests the received state, not the effective one: without a known state the activity and
    // invitation rows are left out entirely, even if the account shows as disabled above.
    if (m.state != AccountState::unknown) {
        const bool never = neverSignedIn(m.state);
        MemberSheetRow lastActive = readOnly(u"Last active"_s, lastActiveAbsolute(m.lastSeen, setting.now, never));
        lastActive.key = u"member-sheet-last-active"_s;
        card.rows.append(lastActive);
        MemberSheetRow signedIn = readOnly(u"Last signed in"_s, lastActiveAbsolute(m.lastSignIn, setting.now, never));
        signedIn.key = u"member-sheet-last-signed-in"_s;
        card.rows.append(signedIn);
        // An account that never signed in always gets the Invited row, with "Not yet" when no
        // invitation time exists. One that has signed in gets it only when a time is recorded.
        if (never || m.invitedAt) {
            MemberSheetRow invited = readOnly(
                u"Invited"_s, m.invitedAt ? lastActiveAbsolute(m.invitedAt, setting.now) : u"Not yet"_s);
            invited.key = u"member-sheet-invited"_s;
            card.rows.append(invited);
        }
    }
    if (setting.options.describeOrigin && m.origin != MemberOrigin::site)
        card.rows.append(readOnly(u"Managed by"_s, m.originLabel.value_or(QString())));
    return card;
}

MemberSheetCard onCallCard(const MemberSheetSubject &s, const MemberSheetSetting &setting)
{
    MemberSheetCard card{u"oncall"_s, u"On call"_s, {}, {}};
    const MemberOnCall &onCall = s.onCall;
    // When the person can't be matched, the card holds this single row and makes no statement
    // about reachability.
    if (onCall.state == MemberOnCallState::unknown) {
        card.rows.append(readOnly(u"On call"_s, u"Unknown"_s,
                                  u"This person is not in "_s + setting.siteName +
                                      u"'s alerting system under this email address, so we can't say whether they "
                                      u"are on call."_s));
    } else {
        // Both on-call states count as being on call; whether alerts get through is told by the
        // separate row below.
        const bool now =
            onCall.state == MemberOnCallState::onCall || onCall.state == MemberOnCallState::onCallUnreachable;
        card.rows.append(now ? readOnly(u"On call"_s, u"Yes, right now"_s,
                                        u"An alarm from "_s + setting.siteName + u" would page them now."_s)
                             : readOnly(u"On call"_s, u"No"_s));
        // The order matters: a demo account is explained as unpaged by design before reachability
        // is looked at, so it never raises attention. After that, an unset reachable counts as not
        // reachable and gives the flagged "No" row.
        if (onCall.demoAccount)
            card.rows.append(readOnly(u"Alerts reach them"_s, u"Demo account"_s,
                                      u"A shared demo sign-in, so it isn’t paged by design. Alarms reach the rest "
                                      u"of the rota."_s));
        else if (onCall.reachable.value_or(false))
            card.rows.append(
                readOnly(u"Alerts reach them"_s, u"Yes"_s, channelSentence(onCall.channels).value_or(QString())));
        else
            card.rows.append(readOnly(u"Alerts reach them"_s, u"No"_s,
                                      u"The alerting system has no working way to contact this person. They will "
                                      u"not be paged, even when they are on call."_s,
                                      true));
    }
    // The caption tells how old the on-call data is. Without a snapshot time it stays empty, and
    // the age is computed and dereferenced only inside this check.
    if (setting.onCallAsOf) {
        const auto age = onCallSnapshotAge(setting.onCallAsOf, setting.now);
        card.caption = u"Updated "_s +
                       ds::KorvoFormats::relativeAgo(std::chrono::duration_cast<ds::KorvoFormats::Duration>(*age)) + u"."_s;
    }
    return card;
}

// Returns exactly one of three cards: the actions, a note on why there are none, or the origin of
// the access. The order of the tests sets the precedence.
MemberSheetCard managementCard(const MemberSheetSubject &s, const MemberSheetSetting &setting)
{
    const TeamMember &m = s.member;
    // The right to manage comes first, so such a viewer gets the actions whatever the member's
    // origin.
    if (s.canManage)
        return {u"manage"_s,
                u"Manage"_s,
                {},
                {actionRow({}, u"Change role"_s, MemberSheetAction::changeRole),
                 actionRow({}, u"Remove from team"_s, MemberSheetAction::remove, MemberSheetIcon::remove)}};
    // With describeOrigin off, partner and staff members get the same note as site members. The
    // viewer's own entry has its own wording, because a role comparison would not explain it.
    if (!setting.options.describeOrigin || m.origin == MemberOrigin::site)
        return {u"note"_s,
                {},
                {},
                {readOnly(s.isSelf ? u"This is your account. Another client admin has to change your role or "
                                     u"remove you."_s
                                   : u"You can only change roles below your own."_s)}};
    // Only staff and partner members reach this point, so originReason has a text to give.
    MemberSheetCard card{u"origin"_s, {}, {}, {readOnly(originReason(m))}};
    if (m.origin == MemberOrigin::partner && setting.options.canManagePartner) {
        // Uses the same "Partner" fallback as originReason, so the sentence and the row beneath it
        // name the partner alike.
        const QString partner = m.originLabel.value_or(QString()).isEmpty() ? u"Partner"_s : *m.originLabel;
        card.rows.append(actionRow({}, u"Manage on the "_s + partner + u" team page"_s,
                                   MemberSheetAction::openPartnerTeam));
    }
    return card;
}

MemberSheetCard verificationCard(const TeamMember &m)
{
    // The row is an action whether or not a number exists, since the same setPhone action serves a
    // first entry and a later change.
    MemberSheetRow row = actionRow(u"member-sheet-phone"_s, u"Mobile number for verification codes"_s,
                                   MemberSheetAction::setPhone);
    // Tests that a phone record exists before reading it. Only the masked form of the number is
    // put on the sheet.
    const bool hasNumber = m.phone && !m.phone->masked.isEmpty();
    row.value = hasNumber ? m.phone->masked : u"Not set"_s;
    // No record, an unverified one and a verified one each get their own subtitle. Only the
    // unverified one is flagged, as it still waits for the member to act. This first test also
    // protects the dereference in the next.
    if (!m.phone) {
        row.subtitle = u"Texted codes go here when they run a command. They verify the number themselves in the app."_s;
    } else if (!m.phone->verified) {
        row.subtitle = u"Pending. They need to verify it in the app before it is used."_s;
        row.attention = true;
    } else {
        row.subtitle = u"Verified. Texted codes go here when they run a command."_s;
    }
    return {u"verification"_s, u"Verification"_s, {}, {row}};
}

} // namespace

QList<MemberSheetCard> memberSheetCards(const MemberSheetSubject &subject, const MemberSheetSetting &setting)
{
    // The access and management cards are always present; the rest depend on the setting or the
    // member. The append order is the order on screen.
    QList<MemberSheetCard> cards{accessCard(subject, setting)};
    if (setting.onCallKnown)
        cards.append(onCallCard(subject, setting));
    cards.append(managementCard(subject, setting));
    // credentialAction yields resendInvite, resetPassword or nothing, so one comparison is enough
    // to choose between the two rows. Nothing means the Sign-in card is left out.
    if (const std::optional<MemberSheetAction> credential =
            credentialAction(subject.member, setting.options.canManageCredentials)) {
        cards.append(MemberSheetCard{
            u"signin"_s,
            u"Sign-in"_s,
            {},
            {*credential == MemberSheetAction::resendInvite
                 ? actionRow(u"member-sheet-credential"_s, u"Resend invite"_s, MemberSheetAction::resendInvite,
                             MemberSheetIcon::invite,
                             u"They have not signed in yet. This emails them a new invitation with a fresh temporary "
                             u"password, good for seven days."_s)
                 : actionRow(u"member-sheet-credential"_s, u"Reset password"_s, MemberSheetAction::resetPassword,
                             MemberSheetIcon::password,
                             u"Emails them a link to choose a new password. You never see their password."_s)}});
    }
    // Partner and staff members get no verification card, in line with credentialAction, which
    // offers them no credential action either.
    if (subject.member.origin == MemberOrigin::site)
        cards.append(verificationCard(subject.member));
    // All three conditions are required: the viewer really is a super admin, is not acting
    // already, and is looking at someone else's entry.
    if (setting.realSuperAdmin && !setting.acting && !subject.isSelf)
        cards.append(MemberSheetCard{u"admin"_s,
                                     u"Admin tools"_s,
                                     {},
                                     {actionRow(u"member-sheet-view-as"_s, u"View as this person"_s,
                                                MemberSheetAction::viewAs, MemberSheetIcon::viewAs)}});
    return cards;
}

} // namespace korvo
