#pragma once
// Small JSON and request helpers of the sign-in clients.

#include "core/network/httpresponse.h"
#include "core/network/requestoptions.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace korvo::bff {

// The text of a member; the empty text when it is absent or not text.
[[nodiscard]] QString text(const QJsonObject &object, const QString &key);

// A JSON object whose members keep the order given (QJsonObject sorts them).
[[nodiscard]] QByteArray orderedObject(const QList<QPair<QString, QJsonValue>> &members);

// A GET of `path`.
[[nodiscard]] RequestOptions get(const QString &path);
// A POST of `path`; a body given is sent as JSON.
[[nodiscard]] RequestOptions post(const QString &path, QByteArray jsonBody = {});

// How the backend answered an invitation or a reset: 200 by its "status"
// ("ok", "password_set"), 400 by its "detail" (`invalidDetail` names a bad
// link, "password_policy" a weak password); anything else failed.
enum class LinkAnswer { ok, passwordSet, linkInvalid, passwordPolicy, failed };
[[nodiscard]] LinkAnswer linkAnswer(const std::optional<HttpResponse> &response, const QString &invalidDetail);

// A lifetime in seconds cut to a whole number, kept within ±100 years.
[[nodiscard]] qint64 wholeSeconds(double seconds);

} // namespace korvo::bff
