#pragma once
// What of a request may reach a log or a failure record: credential headers
// and credential query values are masked, long bodies cut.

#include "core/network/httpheaders.h"
#include "core/network/requestoptions.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace korvo {

// The secret header names of secretscrubber.h, and any name ending in
// "-Token" or "-Key".
[[nodiscard]] bool isSecretHeader(const QString &name);
// Name to list of values, secret values masked as "***".
[[nodiscard]] QJsonObject maskedHeaderMap(const HttpHeaders &headers);
// Query names whose values never leave unmasked: the secret field names of
// secretscrubber.h.
[[nodiscard]] bool isSecretQueryName(const QString &name);
// The full address with those query values and any user information masked.
[[nodiscard]] QString maskedAddress(const QUrl &url);
// The request's full address, masked; a request whose address cannot be
// built is described from its parts.
[[nodiscard]] QString maskedAddress(const RequestOptions &request);
// At most `limit` characters, with a note of what was cut.
[[nodiscard]] QString cutText(const QString &text, qsizetype limit);

} // namespace korvo
