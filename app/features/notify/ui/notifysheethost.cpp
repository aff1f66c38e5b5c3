/*
 * Opens sheets, confirmations and messages over one stored view for the flows that call it. Each
 * sheet method fetches the openers from the container, passes on the view with its arguments and
 * returns the opener's task as it is. The container is asked for through a callback at each use,
 * so no pointer to it is kept, and the view is a guarded pointer that turns null when the item is
 * destroyed.
 */
#include "features/notify/ui/notifysheethost.h"

#include "core/kernel/container.h"
#include "features/notify/ui/notifysheets.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/modalhost.h"

namespace korvo {

NotifySheetHost::NotifySheetHost(std::function<ProviderContainer *()> container)
    : m_container(std::move(container))
{
}

bool NotifySheetHost::setView(QQuickItem *view)
{
    if (m_view == view)
        return false;
    m_view = view;
    return true;
}

bool NotifySheetHost::viewShown() const
{
    // The sheet methods use the container without a null check, so they may be called only while
    // there is one.
    return m_container() != nullptr && !m_view.isNull();
}

std::function<void(const QString &)> NotifySheetHost::messageHost() const
{
    // The modal host is looked up now, not when a message comes, so a message can still reach the
    // same window after the view has gone. If that host is gone too, the text is dropped.
    QPointer<modal::ModalHost> host = m_view ? modal::ModalHost::of(m_view.data()) : nullptr;
    return [host](const QString &text) {
        if (host)
            host->showSnackBar(text);
    };
}

QCoro::Task<std::optional<NotifyMethodDraft>> NotifySheetHost::addMethodSheet(NotifyChannel channel, NotifySelf self,
                                                                              QString siteName)
{
    const auto sheets = m_container()->read(notifySheetsProvider);
    return sheets->addMethod(m_view.data(), std::move(channel), std::move(self), std::move(siteName));
}

QCoro::Task<std::optional<bool>> NotifySheetHost::verifyCodeSheet(NotifyVerifyRequest request)
{
    const auto sheets = m_container()->read(notifySheetsProvider);
    // The arguments go by position and several are strings, so a swapped pair would still compile;
    // keep the order of showVerifyCodeSheet().
    return sheets->verifyCode(m_view.data(), request.channel, request.siteSlug, request.cooldownEndsAt,
                              request.destination, request.justAdded, request.methodId, request.siteName,
                              request.start);
}

QCoro::Task<std::optional<MethodSheetAction>> NotifySheetHost::methodSheet(NotifyMethod method, NotifySelf self,
                                                                           QString siteName)
{
    const auto sheets = m_container()->read(notifySheetsProvider);
    return sheets->method(m_view.data(), std::move(method), std::move(self), std::move(siteName));
}

QCoro::Task<std::optional<QString>> NotifySheetHost::renameSheet(QString label, QString display)
{
    const auto sheets = m_container()->read(notifySheetsProvider);
    return sheets->renameMethod(m_view.data(), std::move(label), std::move(display));
}

QCoro::Task<std::optional<QList<int>>> NotifySheetHost::firesSheet(QList<int> minutes, QString label)
{
    const auto sheets = m_container()->read(notifySheetsProvider);
    return sheets->fires(m_view.data(), std::move(minutes), std::move(label));
}

QCoro::Task<bool> NotifySheetHost::confirm(NotifyConfirmRequest request)
{
    return modal::showKorvoConfirm(m_view.data(),
                                   modal::KorvoConfirmSpec{request.title, request.message, request.confirmLabel});
}

} // namespace korvo
