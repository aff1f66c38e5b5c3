#pragma once
// The application's one client of the host's push bridge: the method channel
// "korvo/wns" and the event channel "korvo/wns/events". Channel errors and
// missing handlers come out of every operation unchanged. All readers of the
// events share one subscription to the event channel: it listens while any
// of them does, and the host keeps its events meanwhile.

#include "core/push/pushstream.h"
#include "core/push/windowspushcapabilities.h"

#include <korvo/channel/channels.h>

#include <QCoroTask>
#include <QStringList>

namespace korvo {

class WindowsPushChannelBridge {
public:
    explicit WindowsPushChannelBridge(channel::BinaryMessenger &messenger);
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

    // The host's events that are maps; other events are dropped.
    [[nodiscard]] PushStream<channel::Value> eventMaps();
    // The launch argument of each clicked toast ("activation" events whose
    // "argument" is a text).
    [[nodiscard]] PushStream<QString> activations();

private:
    struct EventHub;
    channel::MethodChannel m_methods;
    std::shared_ptr<EventHub> m_events;
};

} // namespace korvo
