#pragma once
// The host's two channels: the method channel "korvo/wns", on which the
// application asks for push and notification work, and the event channel
// "korvo/wns/events". They are open between AttachBridge and DetachBridge,
// that is while the main window's engine runs.

#include <korvo/channel/channels.h>

#include <optional>

namespace korvo::win {
class PushModule;
}

namespace korvo::host {

class NotificationModule;

inline constexpr const char *kWnsChannel = "korvo/wns";
inline constexpr const char *kWnsEventsChannel = "korvo/wns/events";

class WnsBridge {
public:
    WnsBridge(win::PushModule &push, NotificationModule &notifications);
    ~WnsBridge();
    WnsBridge(const WnsBridge &) = delete;
    WnsBridge &operator=(const WnsBridge &) = delete;

    // UI thread. Attaching again replaces the channels of an earlier attach.
    void AttachBridge(channel::BinaryMessenger &messenger);
    // UI thread. The event and activation queues keep their contents.
    void DetachBridge();

private:
    void HandleCall(const channel::MethodCall &call, channel::MethodResponder responder);

    win::PushModule &m_push;
    NotificationModule &m_notifications;
    std::optional<channel::MethodChannel> m_methods;
    std::optional<channel::EventChannel> m_events;
};

} // namespace korvo::host
