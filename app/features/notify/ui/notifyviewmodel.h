#pragma once
// Base of the notify views' view models: it owns the view's SiteNotifyFlows
// and is their host, opening the notify sheets (notifySheetsProvider) and
// the confirmation over the window of `view`, and showing messages in that
// window's snack bar. The flows go on only while the view model lives and
// has its view.

#include "features/notify/state/notifyflowhost.h"
#include "features/notify/state/sitenotifyflows.h"
#include "ui/viewmodel/viewmodel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class NotifyViewModel : public ViewModel, public NotifyFlowHost {
    Q_OBJECT
    // The item the sheets open over (the view itself).
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit NotifyViewModel(QObject *parent = nullptr);
    ~NotifyViewModel() override;

    [[nodiscard]] QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    // Made once attached; null before.
    [[nodiscard]] SiteNotifyFlows *flows() const { return m_flows; }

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

Q_SIGNALS:
    void viewChanged();
    // The busy set or the error map changed.
    void flowsChanged();

protected:
    void attached() override;
    // Runs a flow of this view, its unexpected failures to the error sink.
    void start(QCoro::Task<> task, const QString &context);

private:
    QPointer<QQuickItem> m_view;
    SiteNotifyFlows *m_flows = nullptr;
};

} // namespace korvo
