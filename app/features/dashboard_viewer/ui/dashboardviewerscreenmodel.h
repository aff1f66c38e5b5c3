#pragma once
// The route /dashboards/d/:uid: the site the page is bound to (the active
// site when it first sees one), its title, and leaving for the dashboard
// list when the active site changes while the page is the visible top
// route. A page kept alive off screen adopts the new site instead when a
// dashboard location opens again.

#include "features/dashboard_viewer/ui/dashboardgridtypes.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/viewmodel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class DashboardViewerScreenModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString uid READ uid WRITE setUid NOTIFY inputsChanged)
    Q_PROPERTY(korvo::routing::RouterView *router READ router WRITE setRouter NOTIFY inputsChanged)
    // The screen's root item: where it looks for the page that holds it.
    Q_PROPERTY(QQuickItem *screen READ screen WRITE setScreen NOTIFY inputsChanged)
    Q_PROPERTY(QString boundSlug READ boundSlugText NOTIFY changed)
    // The dashboard shows; else only the placeholder.
    Q_PROPERTY(bool showsDashboard READ showsDashboard NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    explicit DashboardViewerScreenModel(QObject *parent = nullptr);

    [[nodiscard]] QString uid() const { return m_uid; }
    void setUid(const QString &uid);
    [[nodiscard]] routing::RouterView *router() const { return m_router; }
    void setRouter(routing::RouterView *router);
    [[nodiscard]] QQuickItem *screen() const { return m_screen; }
    void setScreen(QQuickItem *screen);

    // The route's focus panel: a whole number, else none.
    Q_INVOKABLE [[nodiscard]] static korvo::DashboardFocusPanel focusPanelOf(const QVariant &routeValue);

    [[nodiscard]] const std::optional<QString> &boundSlug() const { return m_bound; }
    [[nodiscard]] QString boundSlugText() const { return m_bound.value_or(QString()); }
    [[nodiscard]] bool showsDashboard() const { return m_shows; }
    [[nodiscard]] QString title() const { return m_title; }

Q_SIGNALS:
    void inputsChanged();
    void changed();

protected:
    void attached() override;

private:
    void update();
    void watchTitle();
    void updateTitle();
    void leaveFor(const QString &slug);
    void onNavigation();
    [[nodiscard]] std::optional<QString> activeSlug() const;
    // Whether the page that holds the screen is the top page of its stack,
    // (a full-window page over it counts as above it), and whether its
    // surroundings have paused it (its shell branch is not the one shown).
    [[nodiscard]] bool isTopRoute() const;
    [[nodiscard]] bool surroundingsPaused() const;
    [[nodiscard]] QQuickItem *page() const;

    QString m_uid;
    QPointer<routing::RouterView> m_router;
    QMetaObject::Connection m_routerConnection;
    QPointer<QQuickItem> m_screen;
    std::optional<QString> m_bound;
    std::optional<QString> m_scheduled;
    Subscription m_titleWatch;
    bool m_shows = false;
    QString m_title;
};

} // namespace korvo
