/*
 * Binds a dashboard page to a site, follows the dashboard's title and leaves when another site
 * becomes active. update makes the first binding and compares the active site with m_bound; on a
 * mismatch it hides the dashboard and lets leaveFor queue the departure. onNavigation is the other
 * way out: it moves the binding to the new site. m_bound is half of the title's key, and
 * m_scheduled holds the slug a departure was last queued for.
 */
#include "features/dashboard_viewer/ui/dashboardviewerscreenmodel.h"

#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sites/activesiteprovider.h"
#include "features/dashboard_viewer/ui/dashboardviewertexts.h"
#include "routing/approuter.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

DashboardViewerScreenModel::DashboardViewerScreenModel(QObject *parent)
    : ViewModel(parent)
    , m_title(dashboardviewertexts::title)
{
}

void DashboardViewerScreenModel::setUid(const QString &uid)
{
    if (uid == m_uid)
        return;
    m_uid = uid;
    watchTitle();
    Q_EMIT inputsChanged();
}

void DashboardViewerScreenModel::setRouter(routing::RouterView *router)
{
    if (router == m_router)
        return;
    // Without this the former router would go on calling onNavigation.
    disconnect(m_routerConnection);
    m_router = router;
    if (router)
        m_routerConnection = connect(router, &routing::RouterView::changed, this, &DashboardViewerScreenModel::onNavigation);
    Q_EMIT inputsChanged();
}

void DashboardViewerScreenModel::setScreen(QQuickItem *screen)
{
    if (screen == m_screen)
        return;
    m_screen = screen;
    Q_EMIT inputsChanged();
}

// Text such as "12" gives panel 12. "abc" fails to convert and gives none, where the bare result
// of toInt would have been panel 0.
DashboardFocusPanel DashboardViewerScreenModel::focusPanelOf(const QVariant &routeValue)
{
    bool ok = false;
    const int id = routeValue.toInt(&ok);
    return DashboardFocusPanel::of(routeValue.isValid() && !routeValue.isNull() && ok ? std::optional<int>(id)
                                                                                     : std::nullopt);
}

void DashboardViewerScreenModel::attached()
{
    listen(activeSiteProvider, [this](const std::optional<Site> &) { update(); });
    // Called directly so that a site already active binds the page without waiting for a change.
    update();
}

std::optional<QString> DashboardViewerScreenModel::activeSlug() const
{
    const std::optional<Site> site = container().read(activeSiteProvider);
    return site ? std::optional<QString>(site->slug) : std::nullopt;
}

void DashboardViewerScreenModel::update()
{
    const std::optional<QString> active = activeSlug();
    // Binds only while unbound; later site changes leave m_bound alone here.
    if (!m_bound && active) {
        m_bound = active;
        watchTitle();
    }
    bool shows = m_bound.has_value();
    // Bound to "a" with "b" active, the dashboard hides and a departure is tried. With no active
    // site it only hides: the binding stays, and the dashboard shows again when "a" returns.
    if (m_bound && active != m_bound) {
        if (active)
            leaveFor(*active);
        shows = false;
    }
    if (shows == m_shows)
        return;
    m_shows = shows;
    Q_EMIT changed();
}

void DashboardViewerScreenModel::watchTitle()
{
    if (!isAttached() || !m_bound) {
        m_titleWatch = {};
        return;
    }
    m_titleWatch = container().listen(dashboardProvider(SiteDashboardKey{*m_bound, m_uid}),
                                      [this](const AsyncValue<CachedData<Dashboard>> &) { updateTitle(); });
    updateTitle();
}

void DashboardViewerScreenModel::updateTitle()
{
    // Starts from the general title, so a former dashboard's title does not linger while the new
    // one has no data.
    QString title = dashboardviewertexts::title;
    if (m_bound) {
        const AsyncValue<CachedData<Dashboard>> dashboard =
            container().read(dashboardProvider(SiteDashboardKey{*m_bound, m_uid}));
        if (const CachedData<Dashboard> *held = dashboard.valueOrNull())
            title = held->data.title;
    }
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT changed();
}

// Finds the nearest ancestor that has both pageId and branchActive, which is how a page is told
// from other items. Null when no screen is set or none of its ancestors is a page.
QQuickItem *DashboardViewerScreenModel::page() const
{
    for (QQuickItem *item = m_screen ? m_screen->parentItem() : nullptr; item; item = item->parentItem()) {
        if (item->property("pageId").isValid() && item->property("branchActive").isValid())
            return item;
    }
    return nullptr;
}

bool DashboardViewerScreenModel::isTopRoute() const
{
    const routing::AppRouter *router = m_router ? m_router->router() : nullptr;
    QQuickItem *holder = page();
    if (!router || !holder)
        return router != nullptr; // a screen shown on its own is its own top
    const auto id = static_cast<quint64>(holder->property("pageId").toDouble());
    // A full-window page lies over the branches, so while there is one only its own id can be on
    // top.
    if (const routing::RoutePage *top = router->fullWindowPage())
        return top->id == id;
    // Searches each branch, not just the one shown; that is surroundingsPaused's question. In a
    // stack of ids 3 and 7, page 7 is on top and page 3 is not.
    for (int branch = 0; branch < routing::kBranchCount; ++branch) {
        const QList<routing::RoutePage> &stack = router->branchStack(branch);
        for (const routing::RoutePage &p : stack) {
            if (p.id == id)
                return stack.last().id == id;
        }
    }
    return false;
}

bool DashboardViewerScreenModel::surroundingsPaused() const
{
    // A page whose shell branch is not the one shown keeps running off
    // screen with its loops told to stop.
    QQuickItem *holder = page();
    return holder && !holder->property("branchActive").toBool();
}

void DashboardViewerScreenModel::leaveFor(const QString &slug)
{
    // One departure is queued per slug, however often update runs. A refused attempt leaves
    // m_scheduled as it was, so a later update can try again.
    if (m_scheduled == slug || surroundingsPaused() || !m_router || !isTopRoute())
        return;
    m_scheduled = slug;
    // Not during this build: on the next turn, if the screen is still there.
    QTimer::singleShot(0, this, [this] {
        // The router may have been destroyed since the call was queued.
        if (m_router)
            m_router->go(u"/dashboards"_s);
    });
}

void DashboardViewerScreenModel::onNavigation()
{
    if (!m_router || !isAttached() || !m_router->location().startsWith(u"/dashboards/d/"_s))
        return;
    const std::optional<QString> active = activeSlug();
    if (!active || active == m_bound)
        return;
    m_bound = active;
    // Forgotten with the old binding, so a later switch to the same slug can queue a departure
    // again.
    m_scheduled.reset();
    watchTitle();
    // The active site now equals m_bound, so this shows the dashboard again if the mismatch had
    // hidden it.
    update();
}

} // namespace korvo
