#pragma once
// The synchroniser of the backend data socket: it keeps the socket's watch
// set equal to the panel key registry's live keys, stores pushed results in
// the data push cache, drops invalidated ones, refreshes the panels that show
// them and follows the app's lifecycle. Its feed status and push count are
// the signals the freshness state reads. Started by its first read and kept
// for the run (the app shell watches it); built again, from empty state,
// whenever the data socket is replaced.

#include "core/config/applifecycle.h"
#include "core/kernel/providers.h"
#include "data/sitedata/socket/datasocket.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace korvo {

class DataLiveSync : public AsyncNotifier<void> {
public:
    ~DataLiveSync() override;

    // Fails with the data socket's failure (no session, no site) or when the
    // first connection attempt could not fetch its token.
    QCoro::Task<void> build() override;
    // Resumed connects the socket, hidden, paused and detached disconnect it.
    void onLifecycleChange(AppLifecycleState state, const std::shared_ptr<DataSocket> &socket);
    // Advances the live edge and invalidates every registered panel.
    void reconcile();

    // The keys the backend was asked to watch on this connection, in order.
    [[nodiscard]] QStringList watchedKeys() const { return m_watched; }

private:
    void _syncWatches(DataSocket &socket);
    // Drops the pushed results and seqs of keys that no panel shows any more.
    void dropForgottenKeys();
    void _onReconnected(DataSocket &socket);
    void onConnectionState(bool connected, DataSocket &socket);
    // The first drop marks the pushed frames held as no longer current.
    void onFeedDown();
    void _onEvent(const DataSocketEvent &event);
    void _onData(const QString &cacheKey, qint64 seq, const QByteArray &response);
    void _onInvalidate(const QStringList &keys);
    // Refreshes the key's panels; `newData` (a push, not a notice) also counts
    // as an arrival of data.
    void _invalidatePanelsFor(const QString &cacheKey, bool newData);
    void closeSubscriptions();

    QStringList m_watched;
    QHash<QString, qint64> m_lastSeq;
    QSet<QString> m_live;
    LiveSubscription m_events;
    LiveSubscription m_connection;
    QMetaObject::Connection m_registryChanges;
};

extern const AsyncNotifierProvider<DataLiveSync> dataLiveSyncProvider;

} // namespace korvo
