/*
 * Builds the requests of the sign-in clients and reads their JSON answers leniently. Members of
 * the wrong type become empty text, so callers check for emptiness instead of catching errors.
 * Bodies are written by orderedObject and passed to post, and linkAnswer relies on text for its
 * status and detail.
 */
#include "features/auth/data/bffjson.h"

#include "core/network/jsontext.h"

#include <algorithm>
#include <cmath>

namespace korvo::bff {
using namespace Qt::StringLiterals;

QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

LinkAnswer linkAnswer(const std::optional<HttpResponse> &response, const QString &invalidDetail)
{
    // No response and a body that is not an object both fail here, even with status 200.
    if (!response || !response->data.isObject())
        return LinkAnswer::failed;
    const QJsonObject answer = response->data.toObject();
    if (response->statusCode == 200) {
        const QString status = text(answer, QStringLiteral("status"));
        if (status == QStringLiteral("ok"))
            return LinkAnswer::ok;
        return status == QStringLiteral("password_set") ? LinkAnswer::passwordSet : LinkAnswer::failed;
    }
    if (response->statusCode == 400) {
        const QString detail = text(answer, QStringLiteral("detail"));
        if (detail == invalidDetail)
            return LinkAnswer::linkInvalid;
        return detail == QStringLiteral("password_policy") ? LinkAnswer::passwordPolicy : LinkAnswer::failed;
    }
    return LinkAnswer::failed;
}

QByteArray orderedObject(const QList<QPair<QString, QJsonValue>> &members)
{
    QByteArray out = "{";
    for (const auto &[key, value] : members) {
        // More than the opening brace means that a member is already written, so the comma goes
        // between members only; an empty list gives {}.
        if (out.size() > 1)
            out += ',';
        out += compactJson(QJsonValue(key)) + ':' + compactJson(value);
    }
    return out + '}';
}

RequestOptions get(const QString &path)
{
    RequestOptions options;
    options.path = path;
    return options;
}

RequestOptions post(const QString &path, QByteArray jsonBody)
{
    RequestOptions options;
    options.method = QByteArrayLiteral("POST");
    options.path = path;
    // An empty body leaves out the content type as well, so a bare POST does not claim to carry
    // JSON.
    if (!jsonBody.isEmpty()) {
        options.body = std::move(jsonBody);
        options.headers.set(u"Content-Type"_s, u"application/json"_s);
    }
    return options;
}

qint64 wholeSeconds(double seconds)
{
    constexpr double limit = 100.0 * 366 * 24 * 3600;
    // Has to come before the clamp, which lets NaN through, and converting NaN to an integer is
    // undefined. Infinity gives 0 too, not the limit.
    if (!std::isfinite(seconds))
        return 0;
    return static_cast<qint64>(std::trunc(std::clamp(seconds, -limit, limit)));
}

} // namespace korvo::bff
