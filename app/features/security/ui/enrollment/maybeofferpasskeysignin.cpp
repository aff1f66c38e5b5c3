/*
 * Runs the passkey offer as one coroutine: ask whether it is wanted, confirm in a dialog, then
 * open the set-up at its passkey step. Each wait may outlast the view, so the view is checked
 * again before either modal opens. The override at the end plugs this function into the provider.
 */
#include "features/security/ui/enrollment/maybeofferpasskeysignin.h"

#include "core/config/configproviders.h"
#include "core/kernel/container.h"
#include "features/security/state/passkeyoffer.h"
#include "features/security/state/securityoverview.h"
#include "features/security/ui/securitymodals.h"
#include "routing/ui/featureviews.h"

#include <QPointer>
#include <QQuickItem>

namespace korvo {

namespace {

bool stillShown(const QPointer<QQuickItem> &view) { return view && view->window() && view->isVisible(); }

} // namespace

QCoro::Task<bool> maybeOfferPasskeySignIn(ProviderContainer &container, QQuickItem *context)
{
    // A raw pointer could dangle across the waits below; the QPointer turns null when the item is
    // destroyed.
    const QPointer<QQuickItem> view(context);
    const bool wanted = co_await passkeyOfferWanted(container);
    if (!wanted || !stillShown(view))
        co_return false;

    container.read(passkeyOfferShownProvider.notifier()).isShown();
    const PasskeyOfferSpec offer = passkeyOfferSpec(container.read(isWebProvider));
    const std::shared_ptr<const SecurityModals> modals = container.read(securityModalsProvider);
    // The spec is a local: GCC 12 destroys an aggregate built inside a
    // co_await expression twice (CONTRIBUTING.md).
    const modal::KorvoConfirmSpec spec{offer.title, offer.message, offer.confirmLabel};
    const bool confirmed = co_await modals->confirm(view, spec);
    if (confirmed && stillShown(view))
        co_await modals->enrollment(view, true);
    // Reached whenever the dialog was awaited, even if it was declined or the set-up was left.
    co_return true;
}

Override passkeySignInOfferOverride()
{
    return overrideWithValue(passkeySignInOfferProvider, PasskeySignInOffer(maybeOfferPasskeySignIn));
}

} // namespace korvo
