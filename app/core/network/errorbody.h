#pragma once
// Readers of the backend's error body. The backend puts `code` and `detail`
// either at the top level or inside a `detail` object; both shapes are read.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace korvo {

// The text `code` of an error body, or nothing. Never fails.
[[nodiscard]] std::optional<QString> tolvanErrorCode(const QJsonValue &body);
// The text `detail` of an error body, or nothing. Never fails.
[[nodiscard]] std::optional<QString> tolvanErrorDetail(const QJsonValue &body);

} // namespace korvo
