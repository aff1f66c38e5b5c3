/*
 * Turns dashboard change notices into refreshes of the dashboard list and of single dashboards.
 * build waits for the feed, attaches its handlers and connects last; from then on each notice goes
 * through _onEvent, which refreshes at once for a removal and through _debounced otherwise.
 * m_pending holds one timer per key, a dashboard uid or listKey, and is emptied on rebuild and on
 * disposal.
 */
#include "data/sitedata/socket/dashboardlivesync.h"

#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/socket/dashboardchangefeedprovider.h"
#include "data/sites/activesiteprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {
// A reconnect on resume that fails is not observed: the feed's client keeps
// trying by itself, and the next resume tries again.
QCoro::Task<> syncConnectQuietly(std::shared_ptr<DashboardChangeFeed> feed)
{
    try {
        co_await feed->connect();
    } catch (...) {
    }
}
} // namespace

QCoro::Task<void> DashboardLiveSync::build()
{
    const Ref ref = this->ref();
    const AliveGuard alive = guard();
    clearPending();
    m_changes.close();
    const qint64 delayMs = ref.watch(dashboardSyncDebounceProvider);
    m_timers = ref.watch(clockProvider).timers;
    const Future<std::shared_ptr<DashboardChangeFeed>> pending = ref.watch(dashboardChangeFeedProvider.future());
    const std::shared_ptr<DashboardChangeFeed> feed = co_await pending;
    // The wait may outlast this notifier or this build, so both are tested before any member is
    // touched again.
    if (!alive || !ref.mounted())
        co_return;

    m_changes = feed->changes().listen([this, alive = guard(), delayMs](const DashboardChangeEvent &event) {
        if (alive)
            _onEvent(event, delayMs);
    });
    ref.listen(appLifecycleProvider, [this, alive = guard(), weakFeed = std::weak_ptr(feed)](const AppLifecycleState &state) {
        if (const auto current = weakFeed.lock(); current && alive)
            onLifecycleChange(state, current);
    });
    ref.onDispose([this, feed] {
        clearPending();
        m_changes.close();
        fireAndForget(feed->disconnect(), u"dashboard-feed"_s);
    });
    // Comes last so that the handlers above are in place before the first notice; a failure here
    // becomes build's own, whereas on resume syncConnectQuietly swallows it.
    co_await feed->connect();
}

void DashboardLiveSync::onLifecycleChange(AppLifecycleState state, const std::shared_ptr<DashboardChangeFeed> &feed)
{
    switch (state) {
    case AppLifecycleState::resumed:
        fireAndForget(syncConnectQuietly(feed), u"dashboard-feed"_s);
        // Notices sent while the feed was disconnected may have been missed, so the list is
        // refreshed without waiting for one.
        _reconcile();
        break;
    case AppLifecycleState::inactive:
        break;
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
        fireAndForget(feed->disconnect(), u"dashboard-feed"_s);
        break;
    }
}

void DashboardLiveSync::_reconcile()
{
    if (mounted())
        ref().invalidate(siteDashboardsProvider);
}

void DashboardLiveSync::_onEvent(const DashboardChangeEvent &event, qint64 delayMs)
{
    if (!mounted())
        return;
    const Ref ref = this->ref();
    const std::optional<Site> site = ref.read(activeSiteProvider);
    const SiteDashboardKey key{site ? site->slug : QString(), event.dashboardUid};
    const auto refresh = [this, key] {
        if (!mounted())
            return;
        this->ref().invalidate(dashboardProvider(key));
        this->ref().invalidate(siteDashboardsProvider);
    };
    switch (event.action) {
    case DashboardChangeAction::removed:
        // A waiting refresh of this dashboard is dropped, since the removal refreshes the same two
        // providers at once.
        m_pending.erase(event.dashboardUid);
        ref.invalidate(siteDashboardsProvider);
        ref.invalidate(dashboardProvider(key));
        break;
    case DashboardChangeAction::updated:
        _debounced(event.dashboardUid, delayMs, refresh);
        break;
    case DashboardChangeAction::added:
        // Additions share one key, so a burst of new dashboards ends in one list refresh.
        _debounced(listKey, delayMs, [this] { _reconcile(); });
        break;
    }
}

void DashboardLiveSync::_debounced(const QString &key, qint64 delayMs, std::function<void()> action)
{
    // Replacing the earlier timer restarts the wait: with a delay of 500 ms, notices for one key
    // at 0, 200 and 400 ms lead to one action at about 900 ms.
    m_pending.erase(key);
    m_pending[key] = m_timers->singleShot(delayMs, [this, alive = guard(), key, action = std::move(action)] {
        if (!alive)
            return;
        // Taken out first: the action may start new timers.
        auto handle = m_pending.extract(key);
        action();
    });
}

void DashboardLiveSync::clearPending()
{
    m_pending.clear();
}

} // namespace korvo
