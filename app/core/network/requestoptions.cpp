/*
 * Builds a request's final address and keeps its per-request flags in the `extra` map, where they
 * travel with the options through the chain. The JSON body helper sets bytes and content type
 * together.
 */
#include "core/network/requestoptions.h"

#include "core/network/jsontext.h"
#include "core/url/urlencoding.h"

namespace korvo {
using namespace Qt::StringLiterals;

void RequestOptions::setJsonBody(const QJsonValue &value)
{
    body = compactJson(value);
    headers.set(u"Content-Type"_s, u"application/json"_s);
}

// A missing entry counts as 0, so a fresh request needs no set-up.
int RequestOptions::retryAttempt() const { return extra.value(QLatin1String(retryAttemptExtraKey), 0).toInt(); }

void RequestOptions::setRetryAttempt(int attempt) { extra.insert(QLatin1String(retryAttemptExtraKey), attempt); }

RequestOptions actorOnlyOptions()
{
    RequestOptions options;
    options.extra.insert(QLatin1String(actingAsExtraKey), false);
    return options;
}

// A whole http(s) address in `path` ignores the base address. In both branches a query already in
// the path comes first and the parameters follow: "/a?x=1" with y=2 gives "x=1&y=2".
QUrl RequestOptions::url() const
{
    const QByteArray query = url::encodeQuery(queryParameters);
    if (path.startsWith(u"http://"_s, Qt::CaseInsensitive) || path.startsWith(u"https://"_s, Qt::CaseInsensitive)) {
        QUrl absolute(path, QUrl::TolerantMode);
        // Reduced to scheme, authority and nothing after it, because buildUrl receives path and
        // query separately in encoded form. A fragment is not passed on.
        QUrl origin = absolute;
        origin.setPath(QString());
        origin.setQuery(QString());
        origin.setFragment(QString());
        QByteArray own = absolute.query(QUrl::FullyEncoded).toLatin1();
        if (!query.isEmpty())
            own = own.isEmpty() ? query : own + '&' + query;
        return url::buildUrl(origin, absolute.path(QUrl::FullyEncoded).toUtf8(), own);
    }
    QByteArray encodedPath = path.toUtf8();
    QByteArray ownQuery;
    // Split off before the path is handed over, so that the "?" is not taken as part of the path.
    if (const qsizetype mark = encodedPath.indexOf('?'); mark >= 0) {
        ownQuery = encodedPath.mid(mark + 1);
        encodedPath.truncate(mark);
    }
    if (!query.isEmpty())
        ownQuery = ownQuery.isEmpty() ? query : ownQuery + '&' + query;
    return url::buildUrl(QUrl(baseUrl.value_or(QString()), QUrl::TolerantMode), encodedPath, ownQuery);
}

} // namespace korvo
