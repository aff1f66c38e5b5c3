/*
 * Decides whether to offer a passkey and supplies the dialog's texts. The decision runs from local
 * session checks to the device check and last to the network read, so a refusal comes as early as
 * it can. The container is used again after each wait and must outlive the task.
 */
#include "features/security/state/passkeyoffer.h"

#include "core/errors/reporterror.h"
#include "core/kernel/container.h"
#include "core/passkeys/passkeybridge.h"
#include "domain/session/actingas.h"
#include "domain/session/demosession.h"
#include "domain/session/signinmethod.h"
#include "features/security/data/securityclient.h"
#include "features/security/state/securityoverview.h"

using namespace Qt::StringLiterals;

namespace korvo {

QCoro::Task<bool> passkeyOfferWanted(ProviderContainer &container)
{
    // Only after a password sign-in: never after the browser, a passkey or a restore.
    if (container.read(signInMethodProvider) != SignInMethod::password)
        co_return false;
    if (container.read(passkeyOfferShownProvider) || container.read(demoSessionProvider)
        || container.read(isActingProvider))
        co_return false;

    const std::shared_ptr<PasskeyBridge> bridge = container.read(passkeyBridgeProvider);
    const bool available = co_await bridge->isPlatformAuthenticatorAvailable();
    if (!available)
        co_return false;

    const std::shared_ptr<TolvanSecurityClient> client = container.read(tolvanSecurityClientProvider);
    // Stays empty when the read throws. That refuses the offer without marking it shown, so a
    // later sign-in can try again.
    std::optional<SecurityOverview> overview;
    try {
        overview = co_await client->get();
    } catch (...) {
        reportError(std::current_exception(), u"passkey offer"_s, captureStackTrace());
    }
    if (!overview)
        co_return false;
    if (!overview->passkeys.isEmpty()) {
        // Marking it here lets the next call stop at the check above, without asking the device or
        // the backend.
        container.read(passkeyOfferShownProvider.notifier()).isShown();
        co_return false;
    }
    co_return true;
}

PasskeyOfferSpec passkeyOfferSpec(bool web)
{
    const QString way = web ? u"a passkey"_s : u"Windows Hello"_s;
    return {u"Use "_s + way + u" next time?"_s,
            u"Sign in with "_s + way
                + u" instead of typing your password, and use it to verify plant commands. You can change this in Settings."_s,
            u"Set up"_s};
}

} // namespace korvo
