// Frames of a dashboard service's live endpoint, read into messages, and the
// change notices they carry.
#include "harness.h"

#include "data/sitedata/socket/dashboardchangefeed.h"
#include "data/sitedata/socket/livechannelmessage.h"

namespace korvo::fuzz {

int liveChannelMessage(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    const QList<LiveMessage> messages = readLiveMessages(input);
    // The last line needs no line break, hence the one added: input with two breaks holds at most
    // three messages.
    require(messages.size() <= input.count('\n') + 1, "at most one message per line");
    for (const LiveMessage &message : messages) {
        if (message.kind == LiveMessage::Kind::reply)
            require(message.id != 0, "a reply names its command");
        // Checked for every kind of message, so a number from outside cannot give a negative or
        // endless interval.
        require(message.pingSeconds >= 0 && message.pingSeconds <= 3600, "the ping interval is bounded");
        if (message.kind == LiveMessage::Kind::publication) {
            const auto event = GrafanaLiveChangeFeed::tryDecode(message.data);
            if (event)
                require(event->timestamp.isValid(), "a notice's time is a valid date-time");
        }
    }
    // The decoder also gets the whole input directly, so it meets bytes that the message reader
    // would not pass on as a publication.
    const auto event = GrafanaLiveChangeFeed::tryDecode(input);
    if (event) {
        require(event->timestamp.isValid(), "a notice's time is a valid date-time");
        // Decoding again must give an equal event, so nothing may carry over between calls.
        require(GrafanaLiveChangeFeed::tryDecode(input) == event, "the same notice decodes the same event");
    }
    return 0;
}

} // namespace korvo::fuzz
