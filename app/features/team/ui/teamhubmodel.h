#pragma once
// The team hub for QML ("/team"): the hub's state (teamHubStateProvider) as
// the shared status of the site's team list and one typed view at the
// screen's width. It holds only the busy members and whether a refresh it
// started runs; refresh, tab changes and member actions start here.

#include "features/team/state/teamhubstate.h"
#include "features/team/ui/busymembers.h"
#include "features/team/ui/teamhubview.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::teamui {

class TeamHubModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A TeamTab value.
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY inputsChanged)
    // The width the screen gets.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::routing::RouterView *router READ router WRITE setRouter NOTIFY inputsChanged)
    // The item whose theme measures text and whose window shows sheets.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY inputsChanged)

    Q_PROPERTY(korvo::teamui::TeamHubView state READ state NOTIFY changed)
    // The members whose writes run; their rows take no input.
    Q_PROPERTY(korvo::BusyMembers *busy READ busy CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    // The values of TeamHubView.page.
    enum class PageState { noSite = int(TeamHubPage::noSite), notManager = int(TeamHubPage::notManager),
                           hub = int(TeamHubPage::hub) };
    Q_ENUM(PageState)

    explicit TeamHubModel(QObject *parent = nullptr);
    ~TeamHubModel() override;

    [[nodiscard]] int tab() const { return m_tab; }
    void setTab(int tab);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] routing::RouterView *router() const { return m_router; }
    void setRouter(routing::RouterView *router);
    [[nodiscard]] QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);

    [[nodiscard]] TeamHubView state() const { return m_view; }
    [[nodiscard]] BusyMembers *busy() const { return m_busy; }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] const TeamHubState &hubState() const { return m_state; }
    [[nodiscard]] const std::optional<QString> &slug() const { return m_state.slug; }
    [[nodiscard]] QString siteName() const { return m_state.siteName; }

    // Hub.open: navigates to the tab's location unless it is the tab shown.
    Q_INVOKABLE void open(int tab);
    // Hub.refresh: everything the hub shows, read again.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshTask();
    // A member row's tap: the member sheet and what it asks for.
    Q_INVOKABLE void openMember(int index);
    // "Invite member".
    Q_INVOKABLE void invite();
    // A location inside the app ("/team/partners/<slug>", "/team?tab=oncall").
    Q_INVOKABLE void go(const QString &location);

Q_SIGNALS:
    void inputsChanged();
    void refreshingChanged();
    // The shown tab changed from what it was: the tab bar is brought into view.
    void tabShown();

private:
    int m_tab = 0;
    double m_width = 0;
    QPointer<routing::RouterView> m_router;
    QPointer<QQuickItem> m_context;

    TeamHubState m_state;
    TeamHubView m_view;
    BusyMembers *m_busy = nullptr;
    bool m_refreshing = false;
};

} // namespace korvo::teamui
