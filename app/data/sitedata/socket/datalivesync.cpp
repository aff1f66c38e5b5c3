/*
 * Keeps the panels in step with the results the backend pushes over the data socket. The panel key
 * registry says which cache keys are shown, and _syncWatches tells the backend how they differ
 * from m_watched; a push passes through _onEvent and _onData into the push cache and then
 * invalidates the key's panels. Each new connection starts over through _onReconnected, while a
 * drop keeps the cached frames and has their panels refreshed. m_lastSeq follows the push cache
 * and m_live the registry, so a change to one side needs the matching change to the other.
 */
#include "data/sitedata/socket/datalivesync.h"

#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "data/signals/datafeedstatus.h"
#include "data/signals/datapushsignal.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/live/liveproviders.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/socket/datasocketprovider.h"
#include "data/timewindow/timerangenotifier.h"

#include <type_traits>
#include <variant>

namespace korvo {

using namespace Qt::StringLiterals;

// The registry's signal handler captures this and its connection belongs to the registry, so it
// could outlast the notifier if it were not cut here.
DataLiveSync::~DataLiveSync()
{
    closeSubscriptions();
}

QCoro::Task<void> DataLiveSync::build()
{
    const Ref ref = this->ref();
    // Closed first, so a change signal from clearing the registry cannot run the previous build's
    // handler.
    closeSubscriptions();
    const std::shared_ptr<DataPushCache> pushes = ref.read(dataPushCacheProvider);
    const std::shared_ptr<PanelKeyRegistry> registry = ref.read(panelKeyRegistryProvider);
    pushes->clear();
    registry->clear();
    m_watched.clear();
    m_lastSeq.clear();
    m_live.clear();

    const std::shared_ptr<DataSocket> socket = ref.watch(dataSocketProvider);
    const std::weak_ptr<DataSocket> weakSocket = socket;
    m_events = socket->events().listen([this](const DataSocketEvent &event) {
        if (mounted())
            _onEvent(event);
    });
    m_connection = socket->connectionState().listen([this, weakSocket](const bool &connected) {
        const std::shared_ptr<DataSocket> current = weakSocket.lock();
        if (mounted() && current)
            onConnectionState(connected, *current);
    });
    m_registryChanges = QObject::connect(registry.get(), &PanelKeyRegistry::changed, registry.get(),
                                         [this, weakSocket] {
                                             if (!mounted())
                                                 return;
                                             // Done even when the socket is gone or not connected,
                                             // because the cached results are local; _syncWatches
                                             // does nothing without a connection.
                                             dropForgottenKeys();
                                             if (const std::shared_ptr<DataSocket> current = weakSocket.lock())
                                                 _syncWatches(*current);
                                         });
    ref.listen(appLifecycleProvider, [this, weakSocket](const AppLifecycleState &state) {
        if (const std::shared_ptr<DataSocket> current = weakSocket.lock(); current && mounted())
            onLifecycleChange(state, current);
    });
    // The subscriptions go before the socket disconnects, so a disposal does
    // not report the feed as down.
    ref.onDispose([this, socket] {
        closeSubscriptions();
        fireAndForget(socket->disconnect(), u"data-live-sync"_s);
    });
    // The handlers are attached before this call because the first report of a connection is what
    // sends the initial watch list.
    co_await socket->connect();
}

// Runs in build, on disposal and from the destructor, so it has to bear being repeated:
// disconnecting an empty connection does nothing.
void DataLiveSync::closeSubscriptions()
{
    m_events.close();
    m_connection.close();
    QObject::disconnect(m_registryChanges);
    m_registryChanges = {};
}

void DataLiveSync::onLifecycleChange(AppLifecycleState state, const std::shared_ptr<DataSocket> &socket)
{
    switch (state) {
    case AppLifecycleState::resumed:
        fireAndForget(socket->connect(), u"data-live-sync"_s);
        break;
    case AppLifecycleState::inactive:
        break;
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
        fireAndForget(socket->disconnect(), u"data-live-sync"_s);
        break;
    }
}

void DataLiveSync::reconcile()
{
    if (!mounted())
        return;
    const Ref ref = this->ref();
    // The edge moves before the panels are invalidated, so a panel that asks again finds the range
    // already advanced.
    ref.read(timeRangeProvider.notifier()).advanceLiveEdge();
    for (const PanelKey &panel : ref.read(panelKeyRegistryProvider)->allPanels())
        ref.invalidate(panelDataProvider(panel));
}

void DataLiveSync::_syncWatches(DataSocket &socket)
{
    // m_watched stays as it is here; _onReconnected empties it and sends the full list once a
    // channel is ready.
    if (!socket.isConnected())
        return;
    // The live keys in the order their panels were first recorded.
    const std::shared_ptr<PanelKeyRegistry> registry = ref().read(panelKeyRegistryProvider);
    QStringList live;
    for (const PanelKey &panel : registry->allPanels()) {
        const std::optional<QString> key = registry->cacheKeyFor(panel);
        // Several panels can share a key, which is listed once; panels without a key are passed
        // over.
        if (key && !live.contains(*key))
            live.append(*key);
    }
    QStringList toWatch;
    for (const QString &key : std::as_const(live)) {
        if (!m_watched.contains(key))
            toWatch.append(key);
    }
    QStringList toDrop;
    for (const QString &key : std::as_const(m_watched)) {
        if (!live.contains(key))
            toDrop.append(key);
    }
    if (!toWatch.isEmpty())
        socket.sendWatch(toWatch);
    if (!toDrop.isEmpty())
        socket.sendUnwatch(toDrop);
    // With m_watched [k2, k3] and live keys [k1, k2], k1 is watched and k3 dropped, which leaves
    // [k2, k1].
    m_watched.append(toWatch);
    m_watched.removeIf([&toDrop](const QString &key) { return toDrop.contains(key); });
}

void DataLiveSync::dropForgottenKeys()
{
    const Ref ref = this->ref();
    QSet<QString> live = ref.read(panelKeyRegistryProvider)->liveKeys();
    const std::shared_ptr<DataPushCache> pushes = ref.read(dataPushCacheProvider);
    // m_live is still the previous set: {k1, k2} against a live {k2, k3} drops the frames and seq
    // of k1. Forgetting the seq lets a key that returns later start at any number.
    for (const QString &key : std::as_const(m_live)) {
        if (!live.contains(key)) {
            pushes->remove(key);
            m_lastSeq.remove(key);
        }
    }
    m_live = std::move(live);
}

void DataLiveSync::_onReconnected(DataSocket &socket)
{
    // What was pushed before the drop may be hours old: every panel asks
    // again, and the backend's seqs may have started over.
    ref().read(dataPushCacheProvider)->clear();
    m_lastSeq.clear();
    // The new channel has been sent no watches yet; with the old entries left in place
    // _syncWatches would skip those keys.
    m_watched.clear();
    _syncWatches(socket);
    reconcile();
}

void DataLiveSync::onConnectionState(bool connected, DataSocket &socket)
{
    ref().read(dataFeedStatusProvider.notifier()).set(connected);
    if (connected)
        _onReconnected(socket);
    else
        onFeedDown();
}

void DataLiveSync::onFeedDown()
{
    const Ref ref = this->ref();
    const std::shared_ptr<DataPushCache> pushes = ref.read(dataPushCacheProvider);
    if (pushes->feedDownSince())
        return; // already down: a failed reconnect attempt
    pushes->feedDown(ref.read(clockProvider).clock->nowUtc().toLocalTime());
    // The panels that show pushed frames show them as stale from now on.
    const std::shared_ptr<PanelKeyRegistry> registry = ref.read(panelKeyRegistryProvider);
    for (const PanelKey &panel : registry->allPanels()) {
        const std::optional<QString> key = registry->cacheKeyFor(panel);
        if (key && pushes->entry(*key))
            ref.invalidate(panelDataProvider(panel));
    }
}

void DataLiveSync::_onEvent(const DataSocketEvent &event)
{
    std::visit(
        [this](const auto &kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, DataEvent>)
                _onData(kind.key, kind.seq, kind.response);
            else if constexpr (std::is_same_v<Kind, InvalidateEvent>)
                _onInvalidate(kind.keys);
        },
        event.kind);
}

void DataLiveSync::_onData(const QString &cacheKey, qint64 seq, const QByteArray &response)
{
    // An equal seq passes and is left to the cache to accept or refuse: after 7, a 6 is dropped
    // here while 7 and 8 go on.
    if (const auto last = m_lastSeq.constFind(cacheKey); last != m_lastSeq.cend() && seq < *last)
        return;
    QList<DataFrame> frames;
    try {
        frames = parseGrafanaFrames(response);
    } catch (...) {
        return; // an unreadable push changes nothing
    }
    if (!ref().read(dataPushCacheProvider)->store(cacheKey, std::move(frames), seq))
        return;
    // Recorded only after parsing and storing: if 9 is unreadable after 7, the mark stays at 7 and
    // a later 8 still passes the check above.
    m_lastSeq.insert(cacheKey, seq);
    _invalidatePanelsFor(cacheKey, true);
}

void DataLiveSync::_onInvalidate(const QStringList &keys)
{
    const Ref ref = this->ref();
    ref.read(timeRangeProvider.notifier()).advanceLiveEdge();
    const std::shared_ptr<DataPushCache> pushes = ref.read(dataPushCacheProvider);
    for (const QString &key : keys) {
        pushes->remove(key);
        // Without a recorded seq, the key's next push passes the check in _onData whatever its
        // number.
        m_lastSeq.remove(key);
        // A notice is no data: the panels' answers will be.
        _invalidatePanelsFor(key, false);
    }
}

void DataLiveSync::_invalidatePanelsFor(const QString &cacheKey, bool newData)
{
    const Ref ref = this->ref();
    const QList<PanelKey> panels = ref.read(panelKeyRegistryProvider)->panelsFor(cacheKey);
    for (const PanelKey &panel : panels)
        ref.invalidate(panelDataProvider(panel));
    // One bump per push however many panels share the key, and none when no panel shows it.
    if (newData && !panels.isEmpty())
        ref.read(dataPushSignalProvider.notifier()).bump();
}

const AsyncNotifierProvider<DataLiveSync> dataLiveSyncProvider(u"dataLiveSyncProvider"_s, KeepAlive);

} // namespace korvo
