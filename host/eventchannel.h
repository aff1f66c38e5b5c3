#pragma once
// The host's side of the event channel "korvo/wns/events": the events it
// sends (push, activation, log), the queues that hold them while nobody
// listens, and the listen and cancel handlers. The queues and the sink are
// process-wide and touched only on the UI thread; other threads reach them
// through DeliverActivation and RelayForegroundPush, which post.

#include <korvo/channel/channels.h>

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korvo::host {

inline constexpr std::size_t kMaxQueuedEvents = 256;

[[nodiscard]] channel::Value LogEvent(int level, std::string_view text);
[[nodiscard]] channel::Value PushEvent(std::string_view payload);
[[nodiscard]] channel::Value ActivationEvent(const QString &argument);

// UI thread: sends the event to the listener, or queues it (oldest dropped
// beyond kMaxQueuedEvents).
void EmitEvent(channel::Value event);

// Any thread: a toast's launch argument for the application; logged at once,
// sent or queued on the UI thread.
void DeliverActivation(const QString &argument);
// Any thread: a push received while running; logged at once, sent or queued
// on the UI thread.
void RelayForegroundPush(std::string payload);

// UI thread: removes and answers the oldest queued activation, in UTF-8.
[[nodiscard]] std::optional<std::string> TakeOldestActivation();

// UI thread: the stream handler of the event channel. Listening takes the
// sink and empties both queues into it, events first.
std::optional<channel::MethodError> OnEventsListen(const channel::Value &arguments,
                                                   std::unique_ptr<channel::EventSink> sink);
std::optional<channel::MethodError> OnEventsCancel(const channel::Value &arguments);
void ReleaseEventSink();

} // namespace korvo::host
