#pragma once
// What the backend data socket delivers: a new result for a cache key, a
// notice that keys are out of date, or a keep-alive.

#include "data/sitedata/socket/datachannel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <variant>

namespace korvo {

struct DataEvent {
    QString key; // never empty
    qint64 seq = 0;
    // The data-query answer: the JSON text of the frame's "response" object,
    // members in the order sent and duplicates kept, for the frame reader
    // that query answers go through.
    QByteArray response;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const DataEvent &, const DataEvent &) = default;
};

struct InvalidateEvent {
    QStringList keys; // none empty, in the order received
    [[nodiscard]] QString toString() const;
    friend bool operator==(const InvalidateEvent &, const InvalidateEvent &) = default;
};

struct PingEvent {
    [[nodiscard]] QString toString() const;
    friend bool operator==(const PingEvent &, const PingEvent &) = default;
};

// An "invalidate" frame whose "keys" is neither absent, null nor a list.
class DataSocketFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DataSocketEvent {
    std::variant<DataEvent, InvalidateEvent, PingEvent> kind;

    // The event a frame holds, or none for text that is not JSON, a value that
    // is not an object, an unknown type or a malformed "data" frame. Throws
    // DataSocketFormatError for an "invalidate" frame with mistyped keys.
    [[nodiscard]] static std::optional<DataSocketEvent> tryParse(const ChannelFrame &raw);

    [[nodiscard]] QString toString() const;
    friend bool operator==(const DataSocketEvent &, const DataSocketEvent &) = default;
};

// The one ping every "ping" frame gives.
inline const DataSocketEvent pingEvent{PingEvent{}};

// The frames the app sends: {"type":"watch"|"unwatch","keys":[...]} with
// the keys in that order.
[[nodiscard]] QByteArray dataSocketCommand(const QString &type, const QStringList &keys);

} // namespace korvo
