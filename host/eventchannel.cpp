/*
 * Passes events to the current listener, or holds them until there is one. EmitEvent and
 * QueueOrSendActivation test the sink in the shared EventState and either send or queue;
 * OnEventsListen installs a sink and drains what was kept. Activations wait in a queue of their
 * own, so TakeOldestActivation can hand one out as an answer, and that one is then not sent as an
 * event.
 */
#include "eventchannel.h"

#include "hosttext.h"
#include "pushlog.h"
#include "uidispatcher.h"

#include <deque>

namespace korvo::host {

namespace {

struct EventState {
    std::deque<channel::Value> events;
    std::deque<QString> activations;
    std::unique_ptr<channel::EventSink> sink;
};

EventState &state()
{
    static EventState s;
    return s;
}

void QueueOrSendActivation(const QString &argument)
{
    EventState &s = state();
    if (s.sink)
        s.sink->success(ActivationEvent(argument));
    else
        s.activations.push_back(argument);
}

} // namespace

channel::Value LogEvent(int level, std::string_view text)
{
    return channel::stringMap({{"kind", "log"}, {"level", PushLogLevelName(level)}, {"message", std::string(text)}});
}

channel::Value PushEvent(std::string_view payload)
{
    return channel::stringMap({{"kind", "push"}, {"payload", std::string(payload)}});
}

channel::Value ActivationEvent(const QString &argument)
{
    return channel::stringMap({{"kind", "activation"}, {"argument", WideToUtf8(argument)}});
}

void EmitEvent(channel::Value event)
{
    EventState &s = state();
    if (s.sink) {
        s.sink->success(event);
        return;
    }
    // With 256 events queued, one is dropped to leave 255, and the new one makes 256 again.
    while (s.events.size() >= kMaxQueuedEvents)
        s.events.pop_front();
    s.events.push_back(std::move(event));
}

void DeliverActivation(const QString &argument)
{
    PushLog(Info, "activation: " + WideToUtf8(argument));
    // The lambda holds its own copy of the argument, since it may run after the caller's string is
    // gone.
    PostToUi([argument] { QueueOrSendActivation(argument); });
}

void RelayForegroundPush(std::string payload)
{
    // Logged first, because the next statement moves the payload away.
    PushLog(Info, "PUSH RECEIVED (foreground): " + LoggedPayload(payload));
    PostToUi([payload = std::move(payload)] { EmitEvent(PushEvent(payload)); });
}

std::optional<std::string> TakeOldestActivation()
{
    EventState &s = state();
    if (s.activations.empty())
        return std::nullopt;
    QString oldest = s.activations.front();
    s.activations.pop_front();
    return WideToUtf8(oldest);
}

std::optional<channel::MethodError> OnEventsListen(const channel::Value &, std::unique_ptr<channel::EventSink> sink)
{
    EventState &s = state();
    // Replaces any earlier sink; a null one leaves both queues as they are.
    s.sink = std::move(sink);
    if (!s.sink)
        return std::nullopt;
    // A listener may cancel while it receives; what is left then stays queued.
    while (s.sink && !s.events.empty()) {
        // Taken off the queue before sending, so a listener that re-enters this module does not
        // meet the same event again.
        channel::Value event = std::move(s.events.front());
        s.events.pop_front();
        s.sink->success(event);
    }
    // If the listener cancelled during the first loop, the activations stay for the next listen or
    // for TakeOldestActivation.
    while (s.sink && !s.activations.empty()) {
        const QString argument = s.activations.front();
        s.activations.pop_front();
        s.sink->success(ActivationEvent(argument));
    }
    return std::nullopt;
}

std::optional<channel::MethodError> OnEventsCancel(const channel::Value &)
{
    ReleaseEventSink();
    return std::nullopt;
}

void ReleaseEventSink() { state().sink.reset(); }

} // namespace korvo::host
