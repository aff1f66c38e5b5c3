#pragma once
// Helpers to observe the host's process-wide event channel from tests.

#include "eventchannel.h"
#include "uidispatcher.h"

#include <korvo/channel/channels.h>

#include <QCoreApplication>

#include <string>
#include <vector>

namespace korvo::host::testing {

// Runs the UI tasks posted so far.
inline void RunUiTasks() { QCoreApplication::sendPostedEvents(); }

// Everything the event channel holds, as a listener would receive it on
// listen; afterwards nobody listens and both queues are empty.
inline std::vector<channel::Value> TakeQueuedEvents()
{
    RunUiTasks();
    channel::ChannelHub scratch;
    std::vector<channel::Value> events;
    scratch.appSide().setHandler("events", [&events](channel::Bytes m, channel::BinaryMessenger::Reply) {
        events.push_back(channel::decodeEnvelope(m.data(), m.size()).value);
    });
    OnEventsListen({}, std::make_unique<channel::EventSink>(scratch.hostSide(), "events"));
    ReleaseEventSink();
    return events;
}

// The message texts of the log events among the queued events.
inline std::vector<std::string> TakeLogMessages()
{
    std::vector<std::string> lines;
    for (const channel::Value &e : TakeQueuedEvents()) {
        const auto *kind = e.find("kind");
        if (kind && *kind == channel::Value("log"))
            lines.push_back(*e.find("message")->get<std::string>());
    }
    return lines;
}

inline void ResetEventChannel()
{
    CreateUiDispatcher();
    (void)TakeQueuedEvents();
}

} // namespace korvo::host::testing
