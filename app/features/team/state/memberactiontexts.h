#pragma once
// The member flows' rules and texts: which sheet actions write, who may
// manage credentials, and the confirmations and outcomes of each write.

#include "domain/entities/flclaims.h"
#include "domain/entities/flrole.h"
#include "features/team/data/teammember.h"
#include "features/team/state/memberpills.h"

#include <QString>

#include <optional>

namespace korvo {

// A confirmation's title, message and confirming button.
struct ConfirmTexts {
    QString title;
    QString message;
    QString confirmLabel;
    bool operator==(const ConfirmTexts &) const = default;
};

// True for changeRole, remove, resendInvite, resetPassword and setPhone.
[[nodiscard]] bool isWrite(MemberSheetAction action);
// A super admin, or a client admin of the site.
[[nodiscard]] bool canManageCredentials(const std::optional<FlClaims> &claims, const QString &slug);

// "Invitation sent to <email>", "<email> added", "<email> is already <where>".
[[nodiscard]] QString addMemberOutcomeText(std::optional<AddMemberOutcome> outcome, const QString &email,
                                           const QString &where);
// " They are the only client admin at <scope>. …" for the last client admin,
// else empty.
[[nodiscard]] QString teamLastAdminLine(bool isLastClientAdmin, const QString &scope);
// "Change role?" with its message by the direction of the change.
[[nodiscard]] ConfirmTexts roleConfirmTexts(const TeamMember &member, bool isLastClientAdmin, FlRole newRole,
                                            const QString &scope);
[[nodiscard]] ConfirmTexts removeConfirmTexts(const TeamMember &member, bool isLastClientAdmin,
                                              const QString &siteName);
// "Resend invite?" (resend) or "Reset password?".
[[nodiscard]] ConfirmTexts credentialConfirmTexts(const TeamMember &member, bool resend);

// Outcomes.
[[nodiscard]] QString roleChangedText(const QString &email, FlRole role);
[[nodiscard]] QString removedText(const QString &email);
[[nodiscard]] QString credentialSentText(const QString &email, bool resend);
[[nodiscard]] QString phoneSavedText(const QString &email, bool removed);
// The success text with a note that the write landed but the list could not
// be read again.
[[nodiscard]] QString withRosterNotRefreshed(const QString &text);

} // namespace korvo
