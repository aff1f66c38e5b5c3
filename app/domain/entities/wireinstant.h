#pragma once
// The backend's team instants: ISO-8601 texts, UTC when they carry no zone.

#include <QDateTime>
#include <QJsonValue>

#include <optional>

namespace korvo {

// A date with hours and minutes (seconds and a fraction of up to nine digits
// optional), "T" or a space between, and "Z", "z" or an offset of at most
// 14 hours; the instant in UTC. Anything else, a date that does not exist
// included, gives none.
[[nodiscard]] std::optional<QDateTime> parseWireInstant(const QJsonValue &value);

} // namespace korvo
