#pragma once
// The application's one client of the host's push bridge: the method channel
// "korvo/wns" and the event channel "korvo/wns/events". Channel errors and
// missing handlers come out of every operation unchanged. A host that does
// not answer within the call's limit (createChannel 310 s, the others 10 s)
// ends the call with the channel error "timeout". All readers of the events
// share one subscription to the event channel: it listens while any of them
// does, and the host keeps its events meanwhile. Before the first listen
// request the bridge asks the host once for its start-up activation, so that
// a toast click that launched the app reaches the routes, never the events.

#include "core/kernel/future.h"
#include "core/push/pushstream.h"
#include "core/push/windowspushcapabilities.h"

#include <korvo/channel/channels.h>

#include <QCoroTask>
#include <QStringList>

namespace korvo {

class TimerFactory;

class WindowsPushChannelBridge {
public:
    static constexpr qint64 createChannelLimitMs = 310'000;
    static constexpr qint64 callLimitMs = 10'000;

    // The limits run on `timers` (the system's unless given).
    explicit WindowsPushChannelBridge(channel::BinaryMessenger &messenger, TimerFactory *timers = nullptr);
    ~WindowsPushChannelBridge();
    WindowsPushChannelBridge(const WindowsPushChannelBridge &) = delete;
    WindowsPushChannelBridge &operator=(const WindowsPushChannelBridge &) = delete;

    QCoro::Task<WindowsPushCapabilities> capabilities();
    QCoro::Task<QString> createChannel();
    QCoro::Task<QString> notificationSetting();
    QCoro::Task<> showToast(QString title, QString body, std::optional<QString> tag, std::optional<QString> launch);
    QCoro::Task<> removeByTag(QString tag);
    QCoro::Task<QStringList> activeTags();
    QCoro::Task<std::optional<QString>> initialActivation();

    // The answer of the one initialActivation call of this bridge, asked
    // when first needed and always before the event channel first listens;
    // a channel error or a missing handler counts as none.
    [[nodiscard]] Future<std::optional<QString>> startupActivation();
    // Whether the start-up activation was handed to a route; set by the one
    // that routes it, so it is routed once.
    [[nodiscard]] bool claimStartupActivation();

    // The host's events that are maps; other events are dropped.
    [[nodiscard]] PushStream<channel::Value> eventMaps();
    // The launch argument of each clicked toast ("activation" events whose
    // "argument" is a text).
    [[nodiscard]] PushStream<QString> activations();

private:
    struct EventHub;
    TimerFactory *m_timers;
    channel::MethodChannel m_methods;
    std::shared_ptr<EventHub> m_events;
};

} // namespace korvo
