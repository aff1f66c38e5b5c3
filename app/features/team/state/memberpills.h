#pragma once
// What the member sheet and the roster rows say about a member: the role's
// label and description, the pills, the Access row and the sheet's action
// rows. Pure functions of the member record.

#include "domain/entities/flrole.h"
#include "features/team/data/teammember.h"
#include "ui/people/peoplepills.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// What the member sheet closes with; the opener carries it out.
enum class MemberSheetAction { changeRole, remove, openPartnerTeam, viewAs, resendInvite, resetPassword, setPhone };

// "View dashboards and alarms, and acknowledge alerts." …
[[nodiscard]] QString roleDescription(FlRole role);
// The received state, except that unknown counts as disabled for a member
// whose account is not enabled.
[[nodiscard]] AccountState effectiveState(const TeamMember &member);
[[nodiscard]] std::optional<TeamPill> statePillFor(const TeamMember &member);
// A roster row's state pill: "You" for the viewer's own account when it is
// active or unknown, else the state pill.
[[nodiscard]] std::optional<TeamPill> rowStatePillFor(const TeamMember &member, bool isSelf);
// "via <origin label>" for a partner or staff member with a label.
[[nodiscard]] std::optional<TeamPill> originPillFor(const TeamMember &member);
// The on-call pills: none, "On call", or "On call" and the unreachable pill.
[[nodiscard]] QList<TeamPill> onCallPills(bool onCall, bool unreachable);
// The sheet header's pills: role, state, "You", origin, on-call.
[[nodiscard]] QList<TeamPill> memberPills(const TeamMember &member, bool isSelf, const QList<TeamPill> &onCall);

[[nodiscard]] QString accessValue(const TeamMember &member);
// The sentence under the Access row; none for active and unknown.
[[nodiscard]] std::optional<QString> accessSubtitle(const TeamMember &member);
// resendInvite, resetPassword or none, for a site member when the viewer may
// manage credentials; by the received state.
[[nodiscard]] std::optional<MemberSheetAction> credentialAction(const TeamMember &member, bool canManageCredentials);
// Why a partner or staff member's access is not managed here; empty for site.
[[nodiscard]] QString originReason(const TeamMember &member);
// "By text message, phone call and email."; none without channels.
[[nodiscard]] std::optional<QString> channelSentence(const QStringList &channels);

} // namespace korvo
