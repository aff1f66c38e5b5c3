/*
 * Builds scenario paths, sends them through one private call() and parses the answers into a board
 * or a receipt. call() picks the retry from the method and turns HTTP failures into
 * scenarioFailure's exception, so the public methods only deal with answers that arrived.
 */
#include "features/site_ops/data/tolvanscenarioclient.h"

#include "core/url/urlencoding.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString scenarioSegment(const QString &value)
{
    return QString::fromLatin1(url::encodePathSegment(value));
}

} // namespace

TolvanScenarioClient::TolvanScenarioClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QString TolvanScenarioClient::basePath(const QString &clientId)
{
    return u"/clients/"_s + scenarioSegment(clientId) + u"/scenarios"_s;
}

QCoro::Task<QJsonValue> TolvanScenarioClient::call(QByteArray method, QString path)
{
    RequestOptions options;
    // Copied and not moved, because the comparison with GET below still reads it.
    options.method = method;
    options.path = std::move(path);
    // Trigger and cancel change the plant: sent exactly once.
    if (method != "GET")
        options.retry = HttpRetry::off;
    // Keeps the client alive while the request runs.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throw scenarioFailure(failure);
    }
    co_return response.data;
}

QCoro::Task<ScenarioBoard> TolvanScenarioClient::list(QString clientId, std::function<QDateTime()> clock)
{
    const QJsonValue body = co_await call("GET", basePath(clientId));
    // Read after the await, so the time is that of arrival and not of sending, and a failed
    // request never calls the clock.
    const QDateTime receivedAt = clock();
    // Null and undefined pass and are read as an empty object; an array or text throws.
    if (!body.isNull() && !body.isUndefined() && !body.isObject())
        throw FormatError("The scenario board is not an object");
    co_return ScenarioBoard::fromJson(body.toObject(), receivedAt);
}

QCoro::Task<ScenarioReceipt> TolvanScenarioClient::trigger(QString clientId, QString key)
{
    const QJsonValue body = co_await call("POST", basePath(clientId) + u'/' + scenarioSegment(key) + u"/trigger"_s);
    // The value is passed on whole, so ScenarioReceipt::fromJson decides about an answer that is
    // no object.
    co_return ScenarioReceipt::fromJson(body);
}

QCoro::Task<ScenarioReceipt> TolvanScenarioClient::cancel(QString clientId, QString key)
{
    const QJsonValue body = co_await call("POST", basePath(clientId) + u'/' + scenarioSegment(key) + u"/cancel"_s);
    co_return ScenarioReceipt::fromJson(body);
}

} // namespace korvo
