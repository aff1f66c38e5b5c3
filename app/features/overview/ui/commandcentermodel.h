#pragma once
// The overview page of the active site for QML: the command center's state
// (commandCenterStateProvider) as the shared status of the overview
// dashboard's load (the skeleton while it loads, the message of a site
// without an overview or of a failed load, else the page or the board) and
// one typed view at the page's width. Made by CommandCenterScreen.qml; it
// follows the active site and its overview dashboard as they change. Drills
// and navigation start here.

#include "design_system/tokens/fernlospacing.h"
#include "features/overview/state/commandcenterstate.h"
#include "features/overview/ui/commandcenterlayout.h"
#include "features/overview/ui/commandcenterview.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class CommandCenterModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloSpacing spacing READ spacing WRITE setSpacing NOTIFY inputsChanged)
    Q_PROPERTY(korvo::routing::RouterView *router READ router WRITE setRouter NOTIFY inputsChanged)

    // The page's fixed texts.
    Q_PROPERTY(QString titleText READ titleText CONSTANT)
    Q_PROPERTY(QString offlineText READ offlineText CONSTANT)
    Q_PROPERTY(QString systemGroupsTitle READ systemGroupsTitle CONSTANT)
    Q_PROPERTY(QString trendsTitle READ trendsTitle CONSTANT)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT)
    Q_PROPERTY(QString plantStatusText READ plantStatusText CONSTANT)

    Q_PROPERTY(korvo::CommandCenterView state READ state NOTIFY changed)

public:
    explicit CommandCenterModel(QObject *parent = nullptr);

    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] ds::FernloSpacing spacing() const { return m_spacing; }
    void setSpacing(const ds::FernloSpacing &spacing);
    [[nodiscard]] routing::RouterView *router() const { return m_router; }
    void setRouter(routing::RouterView *router);

    [[nodiscard]] static QString titleText() { return commandcentertexts::title(); }
    [[nodiscard]] static QString offlineText() { return commandcentertexts::offline(); }
    [[nodiscard]] static QString systemGroupsTitle() { return commandcentertexts::systemGroups(); }
    [[nodiscard]] static QString trendsTitle() { return commandcentertexts::trends(); }
    [[nodiscard]] static QString loadingText() { return commandcentertexts::loading(); }
    [[nodiscard]] static QString plantStatusText() { return commandcentertexts::plantStatus(); }

    [[nodiscard]] CommandCenterView state() const { return m_view; }
    [[nodiscard]] const CommandCenterState &pageState() const { return m_state; }

    // "/dashboards/d/<overview uid>".
    Q_INVOKABLE void drill();
    // The panel's place on its dashboard; the dashboard alone without a panel.
    Q_INVOKABLE void drillPanel(const QString &dashboardUid, const QVariant &panelId);
    Q_INVOKABLE void navigate(const QString &location);

Q_SIGNALS:
    void inputsChanged();

private:
    double m_width = 0;
    ds::FernloSpacing m_spacing;
    QPointer<routing::RouterView> m_router;

    CommandCenterState m_state;
    CommandCenterView m_view;
};

} // namespace korvo
