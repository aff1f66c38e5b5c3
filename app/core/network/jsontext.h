#pragma once
// JSON text of any value, scalars included (QJsonDocument writes only objects
// and arrays), in compact form or indented by two blanks.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

namespace korvo {

[[nodiscard]] QByteArray compactJson(const QJsonValue &value);
// A text as a JSON string, byte for byte as compactJson writes it, without
// going through a JSON document.
[[nodiscard]] QByteArray jsonString(QStringView text);
[[nodiscard]] QString indentedJson(const QJsonValue &value);
// Any JSON text, scalars included; nothing when it does not parse.
[[nodiscard]] std::optional<QJsonValue> parseJson(const QByteArray &text);

} // namespace korvo
