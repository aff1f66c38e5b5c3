#pragma once
// Base of the notify rows' view models: it owns the row's SiteNotifyFlows
// and their host (NotifySheetHost), which opens the notify sheets and the
// confirmation over the window of `view` and shows messages in that
// window's snack bar. The flows go on only while the view model lives and
// has its view.

#include "features/notify/state/sitenotifyflows.h"
#include "features/notify/ui/notifysheethost.h"
#include "ui/viewmodel/viewmodel.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class NotifyViewModel : public ViewModel {
    Q_OBJECT
    // The item the sheets open over (the view itself).
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit NotifyViewModel(QObject *parent = nullptr);
    ~NotifyViewModel() override;

    [[nodiscard]] QQuickItem *view() const { return m_host.view(); }
    void setView(QQuickItem *view);
    // Made once attached; null before.
    [[nodiscard]] SiteNotifyFlows *flows() const { return m_flows; }
    [[nodiscard]] bool viewShown() const { return m_host.viewShown(); }
    // The confirmation over the view's window; true only when confirmed.
    QCoro::Task<bool> confirm(NotifyConfirmRequest request) { return m_host.confirm(std::move(request)); }

Q_SIGNALS:
    void viewChanged();
    // The busy set or the error map changed.
    void flowsChanged();

protected:
    void attached() override;
    // Runs a flow of this view, its unexpected failures to the error sink.
    void start(QCoro::Task<> task, const QString &context);

private:
    NotifySheetHost m_host;
    SiteNotifyFlows *m_flows = nullptr;
};

} // namespace korvo
