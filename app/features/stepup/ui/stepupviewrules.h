#pragma once
// The step-up views' decisions as plain functions: which ways the sheet
// offers, its headline, the approval screen's outcome, rows, headline and
// expiry line.

#include "features/stepup/data/stepupmodels.h"
#include "features/stepup/ui/stepuprow.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// What became of a request on the approval screen, in this order.
enum class ApprovalOutcome { pending, approved, handedOff, denied, expired, consumed };

// The rows of the sheet's choose stage, in order: passkey (only when offered
// and this device has an authenticator), push (only with devices), SMS, e-mail.
[[nodiscard]] QList<StepUpRow> stepUpRungRows(const StepUpRungs &rungs, std::optional<bool> passkeyAvailable);
[[nodiscard]] QString stepUpSheetHeadline(bool passkeyStage, bool ended, bool hasRows);

// None without an expiry; "Expired" at or after it; "Expires in <m> min"
// for whole minutes left; else "Expires in less than a minute".
[[nodiscard]] std::optional<QString> stepUpExpiryLine(const std::optional<QDateTime> &expiresAt, const QDateTime &now);

// The override when set; else denied, consumed (verified or consumed),
// expired (by status, or an expiry not after now) or pending.
[[nodiscard]] ApprovalOutcome approvalOutcomeOf(const StepUpInfo &info, const QDateTime &now,
                                                std::optional<ApprovalOutcome> override = std::nullopt);

// The requesting device's label, platform and masked address, those not
// empty, joined with " · ".
[[nodiscard]] QString requestedFromLine(const StepUpInfo &info);

// The request card: the command, the site, one indented row per step,
// "Requested from", and the expiry line while pending.
[[nodiscard]] QList<StepUpRow> approvalRows(const StepUpInfo &info, ApprovalOutcome outcome, const QDateTime &now);

// `hasPasskey` is none until the passkey bridge has answered.
[[nodiscard]] QString approvalHeadline(ApprovalOutcome outcome, std::optional<bool> hasPasskey, bool hasOptions);

} // namespace korvo
