// Frames of the backend data socket, read into its events.
#include "harness.h"

#include "data/sitedata/socket/datasocketevent.h"

namespace korvo::fuzz {

// The same bytes are tried as a text frame and as a binary one; just the text form may give an
// event.
int dataSocketMessage(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    const QString text = QString::fromUtf8(input);
    std::optional<DataSocketEvent> event;
    try {
        event = DataSocketEvent::tryParse(ChannelFrame(text));
    } catch (const DataSocketFormatError &) {
        return 0; // an "invalidate" frame with mistyped keys
    }
    // This is checked before the early return, so it also covers bytes whose text form gave no
    // event.
    require(!DataSocketEvent::tryParse(ChannelFrame(input)), "a binary frame gives no event");
    if (!event)
        return 0;
    if (const auto *pushed = std::get_if<DataEvent>(&event->kind)) {
        require(!pushed->key.isEmpty(), "a data event has a key");
        // Tests the first and last character, without parsing what lies between.
        require(pushed->response.startsWith('{') && pushed->response.endsWith('}'),
                "a data event's response is a JSON object");
    }
    if (const auto *stale = std::get_if<InvalidateEvent>(&event->kind)) {
        for (const QString &key : stale->keys)
            require(!key.isEmpty(), "invalidated keys are never empty");
    }
    require(!event->toString().isEmpty(), "every event has a text form");
    // Parsing again outside the try block also fails the run if the second read throws.
    require(DataSocketEvent::tryParse(ChannelFrame(text)) == event, "the same frame reads the same event");
    return 0;
}

} // namespace korvo::fuzz
