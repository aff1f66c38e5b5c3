// The alert socket's frames: an event has both ids, and its tag is them
// joined by a colon.
#include "harness.h"

#include "data/alerts/alertsocket.h"

namespace korvo::fuzz {

int alertSocketMessage(const uint8_t *data, size_t size)
{
    const QByteArray raw = bytes(data, size);
    for (const ChannelFrame &frame : {ChannelFrame(QString::fromUtf8(raw)), ChannelFrame(raw)}) {
        const std::optional<AlertSocketEvent> event = AlertSocketEvent::tryParse(frame);
        if (!event)
            continue;
        require(!event->clientId.isEmpty() && !event->alertId.isEmpty(), "an event without its ids");
        require(event->tag() == event->clientId + QLatin1Char(':') + event->alertId, "the tag is not the ids");
    }
    return 0;
}

} // namespace korvo::fuzz
