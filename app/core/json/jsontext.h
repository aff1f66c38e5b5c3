#pragma once

// Compact JSON text that Qt's own reader takes back unchanged.

#include <QByteArray>
#include <QJsonObject>

namespace korvo {

// QJsonDocument writes U+FEFF raw, and its reader drops that character when
// it opens a string; this writes it escaped, so every string reads back equal.
[[nodiscard]] QByteArray compactJsonText(const QJsonObject &object);

} // namespace korvo
