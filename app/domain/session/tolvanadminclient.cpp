/*
 * Sends the view-as requests through a shared HttpClient and turns the JSON answers into domain
 * values. Reads are built by request and writes by write, which turns retries off; both then pass
 * through send, where HTTP failures are mapped. An answer without an active session is a normal
 * result for current, but an error for start and setAllowActions.
 */
#include "domain/session/tolvanadminclient.h"

#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "core/network/maphttpexception.h"
#include "core/url/urlencoding.h"

using namespace Qt::StringLiterals;

namespace korvo {

TolvanAdminClient::TolvanAdminClient(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}

namespace {

const QString kImpersonate = u"/admin/impersonate"_s;

RequestOptions request(QByteArray method, QString path)
{
    RequestOptions options;
    options.method = std::move(method);
    options.path = std::move(path);
    return options;
}

// A write: sent exactly once.
RequestOptions write(QByteArray method, QString path)
{
    RequestOptions options = request(std::move(method), std::move(path));
    // If an answer is lost on the way back, a retry could repeat a change the backend has already
    // made.
    options.retry = HttpRetry::off;
    return options;
}

// A body that is not an object becomes an empty one, so ActingAs::fromState alone decides what
// counts as inactive.
QJsonObject objectOf(const QJsonValue &body) { return body.isObject() ? body.toObject() : QJsonObject(); }

// The session a start or an update answers with; an inactive one is a
// malformed answer.
ActingAs activeState(const QJsonValue &body)
{
    std::optional<ActingAs> session = ActingAs::fromState(objectOf(body));
    if (!session)
        throw FormatError("Tolvan returned an inactive ImpersonationState for a start/update");
    return std::move(*session);
}

} // namespace

QCoro::Task<std::optional<ActingAs>> TolvanAdminClient::current()
{
    const HttpResponse response = co_await send(request("GET", kImpersonate));
    co_return ActingAs::fromState(objectOf(response.data));
}

QCoro::Task<QList<RecentTarget>> TolvanAdminClient::recent()
{
    const HttpResponse response = co_await send(request("GET", kImpersonate + u"/recent"_s));
    co_return readRecentTargets(response.data);
}

QCoro::Task<ActingAs> TolvanAdminClient::start(QString username, std::optional<QString> reason)
{
    QJsonObject body{{u"username"_s, username}};
    // A reason of blanks only leaves the key out of the body; " on call " is sent as "on call".
    if (reason && !reason->trimmed().isEmpty())
        body.insert(u"reason"_s, reason->trimmed());
    RequestOptions options = write("POST", kImpersonate);
    options.setJsonBody(body);
    const HttpResponse response = co_await send(std::move(options));
    co_return activeState(response.data);
}

QCoro::Task<ActingAs> TolvanAdminClient::setAllowActions(bool allow)
{
    RequestOptions options = write("PATCH", kImpersonate);
    options.setJsonBody(QJsonObject{{u"allow_actions"_s, allow}});
    const HttpResponse response = co_await send(std::move(options));
    co_return activeState(response.data);
}

QCoro::Task<> TolvanAdminClient::stop()
{
    (void)co_await send(write("DELETE", kImpersonate));
}

QCoro::Task<HttpResponse> TolvanAdminClient::send(RequestOptions options)
{
    try {
        // The co_await has to stay inside the try: a failure surfaces when the task is awaited,
        // and handing the task on unawaited would carry it past the catch.
        co_return co_await m_http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throwMapped(failure);
    }
}

QString TolvanAdminClient::betaAccessPath(const QString &sub)
{
    // Encoding keeps a slash in the subject from starting a further path segment. The encoded form
    // is plain ASCII, so fromLatin1 loses nothing.
    return u"/admin/users/"_s + QString::fromLatin1(url::encodePathSegment(sub)) + u"/beta-access"_s;
}

const Provider<std::shared_ptr<TolvanAdminClient>> tolvanAdminClientProvider(
    u"tolvanAdminClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanAdminClient>(ref.watch(tolvanHttpProvider)); });

} // namespace korvo
