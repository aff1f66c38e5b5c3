/*
 * Turns provider state into the properties the shell's view reads, and the view's taps into
 * navigation and time-window changes. attached() takes the router, seeds the branch memory and
 * then subscribes; listeners registered with true report their current value at once, so the
 * fields fill while it runs. The layout is not stored but worked out from the width, the
 * wall-mount flag and the current branch, and a change in one of these ends in checkLayout().
 * Until attached() has run there is no router, and the destinations are empty.
 */
#include "features/shell/ui/appshellmodel.h"

#include "core/config/configproviders.h"
#include "core/freshness/freshnessclock.h"
#include "data/sitedata/socket/dashboardlivesync.h"
#include "data/sitedata/socket/datalivesync.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "design_system/components/navigation/korvonavitem.h"
#include "design_system/theme/korvoformfactor.h"
#include "core/kernel/nextturn.h"
#include "domain/session/actingas.h"
#include "domain/session/signinkeeping.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertcounts.h"
#include "data/alerts/alertlivesync.h"
#include "data/shellfeeds/shellfeeds.h"
#include "core/kernel/async.h"
#include "ui/appearance/wallmountpref.h"
#include "features/shell/state/approuterprovider.h"
#include "dashboard_state/freshness/freshnessnotifier.h"
#include "features/shell/state/shellpresets.h"
#include "routing/ui/featureviews.h"

#include <QVariantMap>

namespace korvo {

namespace {

constexpr qint64 slideEveryMs = 15'000;

} // namespace

AppShellModel::AppShellModel(QObject *parent)
    : ViewModel(parent)
{
}

AppShellModel::~AppShellModel() = default;

void AppShellModel::tellSignInNotKept()
{
    // This runs a turn after it was asked for, so the model may have been detached meanwhile.
    // Testing that first keeps the container from being read then and leaves the notice untaken.
    if (isAttached() && container().read(signInKeepingProvider.notifier()).takeNotice())
        Q_EMIT message(signInNotKeptNotice());
}

void AppShellModel::attached()
{
    ProviderContainer &c = container();
    m_router = c.read(appRouterProvider);

    // 1: the time window slides every 15 s for as long as the shell lives.
    m_time = c.read(clockProvider);
    m_slideTimer = m_time.timers->repeating(slideEveryMs, [this] {
        container().read(timeRangeProvider.notifier()).slideIfDue();
    });
    // 2-4: the branch memory follows the active site and the landings.
    m_branches = ShellBranchTracker(activeSlug());
    onLanded();
    listen(activeSiteProvider, [this](const std::optional<Site> &site) {
        m_siteName = site ? site->name : QString();
        m_siteSlug = site ? site->slug : QString();
        Q_EMIT siteChanged();
        m_branches.onSiteChanged(site ? std::optional<QString>(site->slug) : std::nullopt);
    }, true);
    connect(m_router.get(), &routing::AppRouter::changed, this, [this] {
        onLanded();
        // This signal also announces currentBranch, selectedPosition and showsTimeRange, so it is
        // needed on navigation even though the list of entries stays the same.
        Q_EMIT destinationsChanged();
        checkLayout();
    });

    // The live synchronisers run from the shell's first build on.
    listen(dashboardLiveSyncProvider, [](const auto &) {});
    // The callbacks are empty because the shell uses none of these values; the subscription itself
    // keeps the providers in use.
    listen(dataLiveSyncProvider, [](const auto &) {});
    listen(alertLiveSyncProvider, [](const auto &) {});
    listen(shellWallMountWakeLockProvider, [](const auto &) {});
    listen(shellReportOutboxSyncProvider, [](const auto &) {});

    listen(shellCanSwitchSitesProvider, [this](const bool &can) {
        m_siteSwitchable = can;
        Q_EMIT siteChanged();
    }, true);
    listen(clientsProvider, [this](const AsyncValue<QList<Site>> &sites) {
        // Cleared before the test, so a state without a value empties the chooser's list instead
        // of leaving the former sites in it.
        m_sites.clear();
        if (sites.hasValue()) {
            for (const Site &site : sites.value())
                m_sites.append(QVariantMap{{QStringLiteral("name"), site.name}, {QStringLiteral("slug"), site.slug}});
        }
        Q_EMIT siteChanged();
    }, true);
    listen(shellCanManageTeamProvider, [this](const bool &canManage) {
        const QList<ShellDestination> tabs = tabsFor(canManage);
        // An equal list keeps the existing item objects. The first report gets past this, since
        // m_destinations starts empty and tabsFor() returns at least four entries.
        if (tabs == m_destinations)
            return;
        m_destinations = tabs;
        // Deleted later, not here: the view may still hold these items until destinationsChanged
        // makes it read the new list.
        for (QObject *item : std::as_const(m_navItems))
            item->deleteLater();
        m_navItems.clear();
        for (const ShellDestination &d : m_destinations) {
            auto *item = new ds::KorvoNavItem(this);
            item->setLabel(d.label);
            item->setIcon(d.icon);
            item->setShowsBadge(d.showsBadge);
            m_navItems.append(item);
        }
        Q_EMIT destinationsChanged();
    }, true);
    listen(unackedAlertBadgeProvider, [this](const UnackedAlertBadge &badge) {
        m_badge.anyCritical = badge.anyCritical;
        m_badge.count = badge.count;
        Q_EMIT badgeChanged();
    }, true);
    listen(freshnessProvider, [this](const Freshness &freshness) {
        m_status = freshness.status;
        m_lastUpdated = freshness.lastUpdated.value_or(QDateTime());
        Q_EMIT freshnessChanged();
    }, true);
    const std::function<QDateTime()> now = c.read(freshnessClockProvider);
    m_clock = new ds::FunctionNowSource(now, this);
    listen(timeRangeProvider, [this](const TimeRange &range) {
        // The key is empty when no preset has the window's length, as with a window of five hours.
        m_timeRangeKey = activePresetId(range.from, range.to).value_or(QString());
        Q_EMIT timeRangeChanged();
    }, true);
    listen(isActingProvider, [this](const bool &) {}, false);
    listen(actingAsProvider,
           [this](const std::optional<ActingAs> *previous, const std::optional<ActingAs> &next) {
               m_acting = next.has_value();
               Q_EMIT actingChanged();
               // Without a previous value there is no transition to act on: the flag is set, but
               // nothing is said and the user stays where they are.
               if (!previous)
                   return;
               const std::optional<ActingStopCause> cause = container().read(actingAsProvider.notifier()).lastStopCause();
               const ActingAsTransition step = container().read(shellActingAsTransitionProvider)(*previous, next, cause);
               if (step.action == ActingAsTransition::Action::none)
                   return;
               // Both kinds of step end at "/"; only this one sends a message before going there.
               if (step.action == ActingAsTransition::Action::snackBarThenGoHome)
                   Q_EMIT message(step.snackBar);
               m_router->go(QStringLiteral("/"));
           },
           true);
    // A sign-in kept in memory only is told once per run, on the next turn,
    // once the shell and its snack bar are complete.
    listen(signInKeepingProvider, [this](const bool &inMemoryOnly) {
        if (inMemoryOnly)
            nextTurn(this, [this] { tellSignInNotKept(); });
    }, true);
    listen(wallMountActiveProvider, [this](const bool &on) {
        m_wallMountActive = on;
        Q_EMIT wallMountChanged();
        checkLayout();
    }, true);
}

std::optional<QString> AppShellModel::activeSlug() const
{
    if (const std::optional<Site> site = container().read(activeSiteProvider))
        return site->slug;
    return std::nullopt;
}

void AppShellModel::onLanded()
{
    // A page shown outside the shell is no landing: counting it would clear a stale mark and
    // record a site for a branch the user has not seen.
    if (!m_router || !m_router->shellShown())
        return;
    m_branches.onLanded(activeSlug(), m_router->currentBranch());
}

QVariantList AppShellModel::destinations() const
{
    QVariantList out;
    for (const ShellDestination &d : m_destinations) {
        out.append(QVariantMap{{QStringLiteral("branch"), d.branch},
                               {QStringLiteral("label"), d.label},
                               {QStringLiteral("icon"), d.icon},
                               {QStringLiteral("showsBadge"), d.showsBadge}});
    }
    return out;
}

int AppShellModel::currentBranch() const
{
    // The view can read this before attached() has set the router; branch 0 stands in until then.
    return m_router ? m_router->currentBranch() : 0;
}

int AppShellModel::selectedPosition() const
{
    // Qualified because this member hides the free function of the same name. If Team (branch 3)
    // is current but no longer listed, the result is 0, the Overview entry.
    return korvo::selectedPosition(m_destinations, currentBranch());
}

bool AppShellModel::showsTimeRange() const
{
    const int branch = currentBranch();
    // Overview and Dashboards, by their fixed branch indexes.
    return branch == 0 || branch == 1;
}

QVariantList AppShellModel::presets() const
{
    QVariantList out;
    for (const ds::TimeRangePreset &p : shellPresets())
        out.append(QVariant::fromValue(p));
    return out;
}

void AppShellModel::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    Q_EMIT windowWidthChanged();
    checkLayout();
}

void AppShellModel::checkLayout()
{
    // m_lastLayout is what the view was last told. Going from one width to another within the same
    // form factor therefore emits windowWidthChanged but not layoutChanged.
    const Layout now = layout();
    if (now == m_lastLayout)
        return;
    m_lastLayout = now;
    Q_EMIT layoutChanged();
}

AppShellModel::Layout AppShellModel::layoutFor(double windowWidth) const
{
    const ds::KorvoFormFactor form = ds::formFactorFor(windowWidth);
    // Checked before the form factors, because the wall-mount board replaces either rail. It
    // applies on the Overview branch only, and a compact window keeps the compact layout even with
    // the board active.
    if (m_wallMountActive && currentBranch() == 0 && form != ds::KorvoFormFactor::compact)
        return Layout::WallMount;
    switch (form) {
    case ds::KorvoFormFactor::large:
        return Layout::RailExpanded;
    case ds::KorvoFormFactor::medium:
        return Layout::RailMedium;
    case ds::KorvoFormFactor::compact:
        break;
    }
    return Layout::Compact;
}

int AppShellModel::timeRangeVariant(double windowWidth) const
{
    return int(shellTimeRangeVariant(windowWidth));
}

void AppShellModel::select(int position)
{
    // A position counts visible entries and is not a branch index: without Team, position 3 is
    // Settings, which is branch 4.
    if (position < 0 || position >= m_destinations.size())
        return;
    const int branch = m_destinations[position].branch;
    // openAtRoot() clears the branch's stale mark as it answers, so it is called once, and only
    // when the branch is really being opened.
    m_router->goBranch(branch, m_branches.openAtRoot(branch, currentBranch()));
}

void AppShellModel::selectPreset(const QString &key)
{
    // An unknown key leaves the window as it is.
    if (const auto preset = shellPreset(key))
        container().read(timeRangeProvider.notifier()).setRelative(std::chrono::milliseconds(preset->durationMs));
}

void AppShellModel::refresh()
{
    ProviderContainer &c = container();
    const TimeRange range = c.read(timeRangeProvider);
    // A one-hour window matches "1h" and is set again as a relative one. A window that matches no
    // preset keeps its bounds, and only the alerts and dashboards below are reloaded.
    if (const auto key = activePresetId(range.from, range.to))
        selectPreset(*key);
    c.invalidate(activeAlertsProvider);
    c.invalidate(siteDashboardsProvider);
}

void AppShellModel::selectSite(const QString &slug)
{
    const std::shared_ptr<const SiteSwitcherViews> views = container().read(siteSwitcherViewsProvider);
    views->select(container(), *m_router, slug);
}

void AppShellModel::openSiteSwitcher(QQuickItem *context, double windowWidth)
{
    // Callable from QML whatever siteSwitchable says, so the condition is enforced here too.
    if (!m_siteSwitchable)
        return;
    const std::shared_ptr<const SiteSwitcherViews> views = container().read(siteSwitcherViewsProvider);
    // The chooser outlasts this call; QPointer turns null if the context item is destroyed
    // meanwhile, where a plain pointer would dangle.
    fireAndForget(views->show(QPointer<QQuickItem>(context), windowWidth, container(), m_router),
                  QStringLiteral("shell"));
}


} // namespace korvo

#include "moc_appshellmodel.cpp"
