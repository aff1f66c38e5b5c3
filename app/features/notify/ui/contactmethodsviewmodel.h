#pragma once
// The view model of "Ways to reach you" (ContactMethodsView): the site it
// shows (the route's "site" query, the active site, the first alerting
// site) and the user's setup there (contactMethodsStateProvider) as the
// shared status and one typed view with the flows' busy marks and error
// lines, and the flows a tap starts.

#include "features/notify/state/contactmethodsstate.h"
#include "features/notify/state/sitenotifyflows.h"
#include "features/notify/ui/contactmethodsscreen.h"
#include "features/notify/ui/notifysheethost.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class ContactMethodsViewModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The current location (RouterView.location); its "site" query picks the site.
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    // The item the sheets open over (the view itself).
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(korvo::ContactMethodsScreen state READ state NOTIFY changed)

public:
    explicit ContactMethodsViewModel(QObject *parent = nullptr);
    ~ContactMethodsViewModel() override;

    [[nodiscard]] QString location() const { return m_location; }
    void setLocation(const QString &location);
    [[nodiscard]] QQuickItem *view() const { return m_host.view(); }
    void setView(QQuickItem *view);

    [[nodiscard]] ContactMethodsScreen state() const { return m_view; }
    [[nodiscard]] const ContactMethodsState &screenState() const { return m_state; }
    // Made with the first state once attached; null before.
    [[nodiscard]] SiteNotifyFlows *flows() const { return m_flows; }

    // "Try again": reads the site again, without a loading step.
    Q_INVOKABLE void retry();
    // A tap on the method block's row.
    Q_INVOKABLE void openMethod(int index);
    // A tap on the method block's quick button.
    Q_INVOKABLE void quickAction(int index);
    // A tap on a row of the add card.
    Q_INVOKABLE void addRow(int index);

Q_SIGNALS:
    void locationChanged();
    void viewChanged();

private:
    // The route's "site" query; empty for none.
    [[nodiscard]] QString routeSite() const;
    // The setup shown, when the screen shows one.
    [[nodiscard]] const ContactMethodsSetup *setup() const;
    void makeFlows();
    // Runs a flow of this view, its unexpected failures to the error sink.
    static void start(QCoro::Task<> task, const QString &context);

    QString m_location;
    NotifySheetHost m_host;
    SiteNotifyFlows *m_flows = nullptr;
    ContactMethodsState m_state;
    ContactMethodsBlocks m_blocks;
    ContactMethodsScreen m_view;
};

} // namespace korvo
