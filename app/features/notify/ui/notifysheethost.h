#pragma once
// The notify views' host of their flows: it opens the notify sheets
// (notifySheetsProvider) and the confirmation over the window of `view`, and
// shows messages in that window's snack bar. The flows go on only while
// its view model is attached and has its view.

#include "features/notify/state/notifyflowhost.h"

#include <QPointer>
#include <QQuickItem>

#include <functional>

namespace korvo {

class ProviderContainer;

class NotifySheetHost final : public NotifyFlowHost {
public:
    // `container` gives the view model's container, or null while it has none.
    explicit NotifySheetHost(std::function<ProviderContainer *()> container);

    [[nodiscard]] QQuickItem *view() const { return m_view; }
    // False when `view` is the item shown already.
    bool setView(QQuickItem *view);

    [[nodiscard]] bool viewShown() const override;
    [[nodiscard]] std::function<void(const QString &)> messageHost() const override;
    QCoro::Task<std::optional<NotifyMethodDraft>> addMethodSheet(NotifyChannel channel, NotifySelf self,
                                                                 QString siteName) override;
    QCoro::Task<std::optional<bool>> verifyCodeSheet(NotifyVerifyRequest request) override;
    QCoro::Task<std::optional<MethodSheetAction>> methodSheet(NotifyMethod method, NotifySelf self,
                                                              QString siteName) override;
    QCoro::Task<std::optional<QString>> renameSheet(QString label, QString display) override;
    QCoro::Task<std::optional<QList<int>>> firesSheet(QList<int> minutes, QString label) override;
    QCoro::Task<bool> confirm(NotifyConfirmRequest request) override;

private:
    std::function<ProviderContainer *()> m_container;
    QPointer<QQuickItem> m_view;
};

} // namespace korvo
