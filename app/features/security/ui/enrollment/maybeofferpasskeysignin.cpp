#include "features/security/ui/enrollment/maybeofferpasskeysignin.h"

#include "core/config/configproviders.h"
#include "core/kernel/container.h"
#include "features/security/state/passkeyoffer.h"
#include "features/security/state/securityoverview.h"
#include "features/security/ui/securitymodals.h"

#include <QPointer>
#include <QQuickItem>

namespace korvo {

namespace {

bool stillShown(const QPointer<QQuickItem> &view) { return view && view->window() && view->isVisible(); }

} // namespace

QCoro::Task<bool> maybeOfferPasskeySignIn(ProviderContainer &container, QQuickItem *context)
{
    const QPointer<QQuickItem> view(context);
    // Calls are made outside co_await: GCC 12 mishandles temporaries inside
    // a co_await expression.
    QCoro::Task<bool> checking = passkeyOfferWanted(container);
    const bool wanted = co_await std::move(checking);
    if (!wanted || !stillShown(view))
        co_return false;

    container.read(passkeyOfferShownProvider.notifier()).isShown();
    const PasskeyOfferSpec offer = passkeyOfferSpec(container.read(isWebProvider));
    const std::shared_ptr<const SecurityModals> modals = container.read(securityModalsProvider);
    const modal::KorvoConfirmSpec spec{offer.title, offer.message, offer.confirmLabel};
    QCoro::Task<bool> asking = modals->confirm(view, spec);
    const bool confirmed = co_await std::move(asking);
    if (confirmed && stillShown(view)) {
        QCoro::Task<bool> enrolling = modals->enrollment(view, true);
        co_await std::move(enrolling);
    }
    co_return true;
}

} // namespace korvo
