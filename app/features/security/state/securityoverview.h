#pragma once
// The user's security factors as shared state. Every security view reads the
// overview from securityOverviewProvider and changes it only through the
// notifier's writes, which pass the view-as gate first and reload after a
// successful change.

#include "core/kernel/providers.h"
#include "features/security/data/securitymodels.h"
#include "features/stepup/data/stepupmodels.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

class SecurityOverviewNotifier : public AsyncNotifier<SecurityOverview> {
public:
    // GET /me/security on the watched client.
    QCoro::Task<SecurityOverview> build() override;
    // Loading (the previous overview kept), then the new overview or the
    // failure. Never throws.
    QCoro::Task<> reload();

    // The writes: each refuses while viewing as someone without actions and
    // then sends nothing. A failure propagates and skips the reload; a failed
    // reload after a successful write does not fail the write.
    QCoro::Task<StepUpCodeSent> phoneVerifySend();          // no reload
    QCoro::Task<> setPasskeyLogin(bool enabled);            // also this device's preference
    QCoro::Task<> phoneVerify(QString code);
    // Options, the bridge's registration, the submit; the first passkey of the
    // account also turns passkey sign-in on for this device.
    QCoro::Task<PasskeySummary> addPasskey(QString name, std::optional<QString> stepUp = std::nullopt);
    QCoro::Task<> renamePasskey(QString passkeyId, QString name);
    QCoro::Task<> deletePasskey(QString passkeyId, QString stepUpChallengeId);
    QCoro::Task<StepUpChallenge> securityChallenge();       // no reload
    QCoro::Task<> allowApprover(QString deviceId);
    QCoro::Task<> removeApprover(QString deviceId);

private:
    // Reloads unless the provider went meanwhile.
    QCoro::Task<> reloadIfMounted();
};

// Disposed when no view watches it; a failure stays until reload().
extern const AsyncNotifierProvider<SecurityOverviewNotifier> securityOverviewProvider;

// The "now" of the security views: the freshness clock.
extern const Provider<std::function<QDateTime()>> securityClockProvider;

// The section shows while nobody is viewed as.
extern const Provider<bool> securitySectionVisibleProvider;

// Whether the passkey set-up offer after a password sign-in was made on this
// install; the preference "passkey_offer_shown".
class PasskeyOfferShownNotifier : public Notifier<bool> {
public:
    // The stored flag; false when absent or without a preference store.
    [[nodiscard]] bool build() override;
    // Marks the offer shown, at once and in the preference store.
    void isShown();
};

extern const NotifierProvider<PasskeyOfferShownNotifier> passkeyOfferShownProvider;

} // namespace korvo
