/*
 * Mirrors the target address from its provider and runs the open and sign-out buttons as
 * coroutines that nobody waits for. The screen can go away while a flow is suspended, so the open
 * flow uses only locals after its await, and the sign-out flow checks that the model still exists.
 */
#include "features/beta_access/ui/betaaccessscreenmodel.h"

#include "core/kernel/async.h"
#include "domain/session/sessionstate.h"
#include "ui/modal/snackbar.h"

using namespace Qt::StringLiterals;

namespace korvo {

BetaAccessScreenModel::BetaAccessScreenModel(QObject *parent)
    : ViewModel(parent)
{
}

void BetaAccessScreenModel::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void BetaAccessScreenModel::attached()
{
    listen(
        betaAccessTargetProvider,
        [this](const QString &address) {
            if (address == m_address)
                return;
            m_address = address;
            Q_EMIT addressChanged();
        },
        true);
}

void BetaAccessScreenModel::setSigningOut(bool signingOut)
{
    if (signingOut == m_signingOut)
        return;
    m_signingOut = signingOut;
    Q_EMIT signingOutChanged();
}

void BetaAccessScreenModel::open()
{
    fireAndForget(openFlow(), u"beta-access"_s);
}

QCoro::Task<bool> BetaAccessScreenModel::openFlow()
{
    // The window's snack bar, taken before anything is awaited.
    const modal::SnackBarMessenger messenger(m_view.data());
    // Stays empty when the model is detached or the read throws; openBetaAccessTarget then yields
    // false and the snack bar reports it.
    BetaAccessOpener opener;
    try {
        if (isAttached())
            opener = container().read(betaAccessOpenProvider);
    } catch (...) {
        opener = nullptr;
    }
    const QString address = m_address;
    const bool opened = co_await openBetaAccessTarget(std::move(opener), address);
    if (!opened)
        messenger.show(betaaccesstexts::openFailed);
    co_return opened;
}

void BetaAccessScreenModel::signOut()
{
    if (m_signingOut || !isAttached())
        return;
    fireAndForget(signOutFlow(), u"beta-access"_s);
}

QCoro::Task<> BetaAccessScreenModel::signOutFlow()
{
    // Turns null if the model is destroyed during the sign-out, so the flag is not written to a
    // dead object.
    QPointer<BetaAccessScreenModel> self(this);
    // Set before the first suspension, so a second signOut() sees it and returns.
    setSigningOut(true);
    std::exception_ptr failure;
    try {
        const SessionSignOut signOut = container().read(sessionSignOutProvider);
        co_await signOut();
    } catch (...) {
        // Held back until the busy flag is cleared, so a failed sign-out can be tried again.
        failure = std::current_exception();
    }
    if (self)
        self->setSigningOut(false);
    // A failed sign-out goes on to the app's handling of uncaught errors.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace korvo
