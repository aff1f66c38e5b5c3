/*
 * Turns each notify action into one HTTP request and the JSON answer into a model. A method builds
 * its options, adds a body where the request has one, awaits exchange() and hands the object to a
 * model's fromJson() or to readBack(). The only member is the shared HttpClient, so the client
 * itself asks for no order of calls. Arguments come by value because a suspended coroutine may
 * outlive the caller's variables.
 */
#include "data/notify/tolvannotifyclient.h"

#include "core/network/httpclient.h"
#include "core/url/urlencoding.h"
#include "data/notify/notifyexception.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

RequestOptions writeOptions(QByteArray method, QString path)
{
    RequestOptions options;
    options.method = std::move(method);
    options.path = std::move(path);
    // A replayed write could add a method twice or spend a code check.
    options.retry = HttpRetry::off;
    return options;
}

// Sends; the answer as an object (an empty one without an object body).
// HTTP failures become NotifyExceptions; other failures pass through.
QCoro::Task<QJsonObject> exchange(std::shared_ptr<HttpClient> http, RequestOptions options)
{
    // `http` is this coroutine's own share of the transport, which keeps it alive while the
    // request is under way.
    HttpResponse response;
    std::optional<NotifyException> failure;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &error) {
        failure = notifyFailure(error);
    }
    // Thrown once the handler has ended, so the HttpFailure is no longer being handled when the
    // new exception leaves.
    if (failure)
        throw *failure;
    // An answer without an object, such as a list, goes on as {}; the model's reader decides
    // whether that is enough.
    co_return response.data.isObject() ? response.data.toObject() : QJsonObject();
}

NotifyMethod readBack(const QJsonValue &value)
{
    std::optional<NotifyMethod> method = NotifyMethod::fromJson(value);
    // Comes after the backend has answered: this failure says that the answer held no readable
    // method, not that the request was never sent.
    if (!method)
        throw notifyReadBackFailure();
    return std::move(*method);
}

} // namespace

TolvanNotifyClient::TolvanNotifyClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QString TolvanNotifyClient::basePath(const QString &site)
{
    // Encoding keeps a site from adding a path level: "a/b" gives /me/notify/a%2Fb.
    return u"/me/notify/"_s + QString::fromLatin1(url::encodePathSegment(site));
}

QString TolvanNotifyClient::methodPath(const QString &site, const QString &methodId)
{
    return basePath(site) + u"/methods/"_s + QString::fromLatin1(url::encodePathSegment(methodId));
}

QCoro::Task<NotifySelf> TolvanNotifyClient::read(QString site)
{
    // Not from writeOptions(), so the default method and the default retry setting stay in force.
    RequestOptions options;
    options.path = basePath(site);
    const QJsonObject answer = co_await exchange(m_http, std::move(options));
    co_return NotifySelf::fromJson(answer, site);
}

QCoro::Task<NotifyAddReceipt> TolvanNotifyClient::addMethod(QString site, QString channel, QString label,
                                                            QString value)
{
    RequestOptions options = writeOptions("POST", basePath(site) + u"/methods"_s);
    options.setJsonBody(QJsonObject{{u"channel"_s, channel}, {u"label"_s, label}, {u"value"_s, value}});
    const QJsonObject answer = co_await exchange(m_http, std::move(options));
    co_return NotifyAddReceipt::fromJson(answer);
}

QCoro::Task<NotifyMethod> TolvanNotifyClient::verify(QString site, QString methodId, int code)
{
    RequestOptions options = writeOptions("POST", methodPath(site, methodId) + u"/verify"_s);
    // A JSON number has no leading zeros: 004217 goes out as 4217.
    options.setJsonBody(QJsonObject{{u"code"_s, code}});
    const QJsonObject answer = co_await exchange(m_http, std::move(options));
    co_return readBack(answer);
}

QCoro::Task<NotifyResendReceipt> TolvanNotifyClient::resend(QString site, QString methodId)
{
    const QJsonObject answer =
        co_await exchange(m_http, writeOptions("POST", methodPath(site, methodId) + u"/resend"_s));
    co_return NotifyResendReceipt::fromJson(answer);
}

QCoro::Task<NotifyMethod> TolvanNotifyClient::setRules(QString site, QString methodId, QList<int> afterMinutes,
                                                       bool acknowledgeSilent)
{
    RequestOptions options = writeOptions("PUT", methodPath(site, methodId) + u"/rules"_s);
    // The order and any repeats stay as given: 5 and 15 become [5,15], and an empty list is sent
    // as [].
    QJsonArray minutes;
    for (const int m : afterMinutes)
        minutes.append(m);
    options.setJsonBody(QJsonObject{{u"afterMinutes"_s, minutes}, {u"acknowledgeSilent"_s, acknowledgeSilent}});
    const QJsonObject answer = co_await exchange(m_http, std::move(options));
    co_return readBack(answer);
}

QCoro::Task<NotifyMethod> TolvanNotifyClient::rename(QString site, QString methodId, QString label)
{
    RequestOptions options = writeOptions("PATCH", methodPath(site, methodId));
    // Only the label is sent. setStatusUpdates() uses the same path and verb with its own member,
    // so neither carries an old value of the other.
    options.setJsonBody(QJsonObject{{u"label"_s, label}});
    const QJsonObject answer = co_await exchange(m_http, std::move(options));
    co_return readBack(answer);
}

QCoro::Task<NotifyMethod> TolvanNotifyClient::setStatusUpdates(QString site, QString methodId, bool on)
{
    RequestOptions options = writeOptions("PATCH", methodPath(site, methodId));
    options.setJsonBody(QJsonObject{{u"statusUpdates"_s, on}});
    const QJsonObject answer = co_await exchange(m_http, std::move(options));
    co_return readBack(answer);
}

QCoro::Task<NotifyDeleteReceipt> TolvanNotifyClient::deleteMethod(QString site, QString methodId)
{
    const QJsonObject answer = co_await exchange(m_http, writeOptions("DELETE", methodPath(site, methodId)));
    co_return NotifyDeleteReceipt::fromJson(answer);
}

QCoro::Task<NotifyMethod> TolvanNotifyClient::enablePush(QString site)
{
    const QJsonObject answer = co_await exchange(m_http, writeOptions("POST", basePath(site) + u"/push"_s));
    // The method sits one level down here; when the member is missing, readBack() gets an
    // undefined value instead of an object.
    co_return readBack(answer.value(u"method"_s));
}

QCoro::Task<NotifyMethod> TolvanNotifyClient::disablePush(QString site)
{
    const QJsonObject answer = co_await exchange(m_http, writeOptions("DELETE", basePath(site) + u"/push"_s));
    co_return readBack(answer.value(u"method"_s));
}

} // namespace korvo
