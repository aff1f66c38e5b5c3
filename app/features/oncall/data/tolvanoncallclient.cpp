/*
 * Reads a site's on-call summary with one GET and turns the answer into a snapshot, or the HTTP
 * failure into a mapped exception.
 */
#include "features/oncall/data/tolvanoncallclient.h"

#include "core/network/maphttpexception.h"
#include "core/url/urlencoding.h"

using namespace Qt::StringLiterals;

namespace korvo {

TolvanOnCallClient::TolvanOnCallClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QCoro::Task<OnCallSnapshot> TolvanOnCallClient::read(QString siteSlug)
{
    RequestOptions options;
    options.path = u"/clients/"_s + QString::fromLatin1(url::encodePathSegment(siteSlug)) + u"/oncall"_s;
    // The coroutine holds its own reference, so the HTTP client outlives the suspension even if
    // this object is destroyed meanwhile.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throwMapped(failure);
    }
    // A null body counts as an empty object (the unknown snapshot).
    co_return OnCallSnapshot::fromJson(response.data.toObject(), siteSlug);
}

} // namespace korvo
