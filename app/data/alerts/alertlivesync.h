#pragma once
// The synchroniser of the alert socket, started by its first read and kept
// for the run (the app shell watches it). It raises a local notification for
// each new alert on a device without push, removes the notifications of
// acknowledged and closed alerts, refreshes the alert list and history for
// events of the chosen site, and on each resume reconnects, refreshes and
// removes the notifications of alerts no longer open. A connection back after
// a drop refreshes and reconciles once, however long the drop lasted and
// however many attempts it took. Built again with the
// socket: signed out, its value is the socket's failure.

#include "core/config/applifecycle.h"
#include "core/kernel/providers.h"
#include "core/socket/livestream.h"
#include "data/alerts/alertsocket.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class AlertLiveSync : public AsyncNotifier<void> {
public:
    ~AlertLiveSync() override;

    // Connects the socket and removes stale notifications; fails when the
    // socket cannot be had or its first connection could not get a token.
    QCoro::Task<void> build() override;
    // Resumed: reconnect and reconcile; hidden, paused, detached: disconnect.
    void onLifecycleChange(AppLifecycleState state, const std::shared_ptr<AlertSocket> &socket);
    // Refreshes the list and history (with refetchList), then removes every
    // shown notification whose alert is no longer open.
    QCoro::Task<> reconcile(bool refetchList = true);

private:
    void _onEvent(const AlertSocketEvent &event);
    void refreshAlerts();
    void onConnectionState(bool connected);
    // The tags of the user's own open alerts; none when they cannot be read.
    QCoro::Task<std::optional<QSet<QString>>> _openAlertTags();

    LiveSubscription m_events;
    LiveSubscription m_connection;
    // A channel dropped since the last reconcile.
    bool m_dropped = false;
};

extern const AsyncNotifierProvider<AlertLiveSync> alertLiveSyncProvider;

} // namespace korvo
