#include "ui/viewas/allowactions.h"

#include "core/kernel/container.h"
#include "domain/session/actingas.h"
#include "ui/modal/korvoconfirmspec.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/snackbar.h"
#include "ui/people/teamerrors.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString actingConfirmActionsBody(const QString &name)
{
    return u"Anything you do will be attributed to you, not to "_s + name + u"."_s;
}

QCoro::Task<> changeAllowActions(QPointer<QQuickItem> context, ProviderContainer *container, bool wanted)
{
    if (!container || !context)
        co_return;
    // Taken before anything is awaited: a failure is told in this window.
    const modal::SnackBarMessenger messenger(context.data());
    const std::optional<ActingAs> session = container->read(actingAsProvider);
    if (!session || session->allowActions == wanted)
        co_return;
    if (wanted) {
        // A local, not a braced temporary in the awaited call: GCC 12 destroys
        // that temporary twice and frees the message the dialog still shows.
        const modal::KorvoConfirmSpec confirmation{u"Turn actions on?"_s, actingConfirmActionsBody(session->displayName()),
                                           u"Turn on"_s};
        const bool confirmed = co_await modal::showKorvoConfirm(context.data(), confirmation);
        if (!confirmed || !context)
            co_return;
    }
    try {
        co_await container->read(actingAsProvider.notifier()).setAllowActions(wanted);
    } catch (...) {
        messenger.show(teamErrorText(std::current_exception()));
    }
}

} // namespace korvo
