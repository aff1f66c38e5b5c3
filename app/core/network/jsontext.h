#pragma once
// JSON text of any value, scalars included (QJsonDocument writes only objects
// and arrays), in compact form or indented by two blanks.

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace korvo {

[[nodiscard]] QByteArray compactJson(const QJsonValue &value);
[[nodiscard]] QString indentedJson(const QJsonValue &value);
// Any JSON text, scalars included; nothing when it does not parse.
[[nodiscard]] std::optional<QJsonValue> parseJson(const QByteArray &text);

} // namespace korvo
