#pragma once
// The fixed sentences of the security cards, built from the overview's
// records and the current local time.

#include "features/security/data/securitymodels.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

// "today", "yesterday", or "3 Mar" (with the year when it is not the current
// one), by local calendar dates.
[[nodiscard]] QString securityDayLabel(const QDateTime &instant, const QDateTime &now);
// "Added today · Last used yesterday · Synced", each part only where it applies.
[[nodiscard]] QString passkeyRowSubtitle(const PasskeySummary &passkey, const QDateTime &now);
// The label trimmed, or the platform's name ("Windows PC", "Device", ...).
[[nodiscard]] QString approverDeviceTitle(const QString &label, const QString &platformWire);
// "Added 3 Mar · after a security check", "After verifying a command" or empty.
[[nodiscard]] QString approverRowSubtitle(const ApprovalDeviceSummary &device, const QDateTime &now);
// Where the number came from; none for an unknown source. A blank site name counts as none.
[[nodiscard]] std::optional<QString> phoneSourceLine(const PhoneFactor &phone, const std::optional<QString> &siteName);

// The row shown instead of a card's content when the overview failed to load.
[[nodiscard]] QString securityErrorRowTitle();      // "Couldn't load your sign-in settings"
[[nodiscard]] QString securityErrorRowSubtitle(std::exception_ptr failure);

// The view-as refusal's own message when `failure` is one (also when a
// security call wrapped it); none for any other failure.
[[nodiscard]] std::optional<QString> viewAsRefusalMessage(std::exception_ptr failure);
// The busy row's label while the overview loads: "Loading…", or the passkey
// card's "Loading your passkeys…".
[[nodiscard]] QString securityLoadingLabel();
[[nodiscard]] QString passkeysLoadingLabel();

} // namespace korvo
