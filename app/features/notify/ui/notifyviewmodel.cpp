#include "features/notify/ui/notifyviewmodel.h"

#include "core/kernel/async.h"
#include "features/notify/ui/notifysheets.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/modalhost.h"

namespace korvo {

NotifyViewModel::NotifyViewModel(QObject *parent)
    : ViewModel(parent)
{
}

NotifyViewModel::~NotifyViewModel() = default;

void NotifyViewModel::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void NotifyViewModel::attached()
{
    m_flows = new SiteNotifyFlows(container(), *this, this);
    connect(m_flows, &SiteNotifyFlows::changed, this, &NotifyViewModel::flowsChanged);
}

void NotifyViewModel::start(QCoro::Task<> task, const QString &context)
{
    fireAndForget(std::move(task), context);
}

bool NotifyViewModel::viewShown() const
{
    return isAttached() && !m_view.isNull();
}

std::function<void(const QString &)> NotifyViewModel::messageHost() const
{
    QPointer<modal::ModalHost> host = m_view ? modal::ModalHost::of(m_view.data()) : nullptr;
    return [host](const QString &text) {
        if (host)
            host->showSnackBar(text);
    };
}

QCoro::Task<std::optional<NotifyMethodDraft>> NotifyViewModel::addMethodSheet(NotifyChannel channel, NotifySelf self,
                                                                              QString siteName)
{
    const auto sheets = container().read(notifySheetsProvider);
    return sheets->addMethod(m_view.data(), std::move(channel), std::move(self), std::move(siteName));
}

QCoro::Task<std::optional<bool>> NotifyViewModel::verifyCodeSheet(NotifyVerifyRequest request)
{
    const auto sheets = container().read(notifySheetsProvider);
    return sheets->verifyCode(m_view.data(), request.channel, request.siteSlug, request.cooldownEndsAt,
                              request.destination, request.justAdded, request.methodId, request.siteName,
                              request.start);
}

QCoro::Task<std::optional<MethodSheetAction>> NotifyViewModel::methodSheet(NotifyMethod method, NotifySelf self,
                                                                           QString siteName)
{
    const auto sheets = container().read(notifySheetsProvider);
    return sheets->method(m_view.data(), std::move(method), std::move(self), std::move(siteName));
}

QCoro::Task<std::optional<QString>> NotifyViewModel::renameSheet(QString label, QString display)
{
    const auto sheets = container().read(notifySheetsProvider);
    return sheets->renameMethod(m_view.data(), std::move(label), std::move(display));
}

QCoro::Task<std::optional<QList<int>>> NotifyViewModel::firesSheet(QList<int> minutes, QString label)
{
    const auto sheets = container().read(notifySheetsProvider);
    return sheets->fires(m_view.data(), std::move(minutes), std::move(label));
}

QCoro::Task<bool> NotifyViewModel::confirm(NotifyConfirmRequest request)
{
    return modal::showKorvoConfirm(m_view.data(),
                                   modal::KorvoConfirmSpec{request.title, request.message, request.confirmLabel});
}

} // namespace korvo
