/*
 * Sends the challenge requests and decodes their answers. Every endpoint method goes through
 * call(), which builds the path, sends the request, turns an HTTP failure into a StepUpException
 * and returns the JSON object that the model's fromJson then reads. The two reads allow a
 * transport retry; the others do not.
 */
#include "features/stepup/data/stepupclient.h"

#include "core/url/urlencoding.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// "/stepup/<id>" with the id as one encoded segment; ids outside the safe set
// are refused before anything is sent.
QString challengePath(const QString &id, const QString &tail)
{
    // The optional fields stay empty because no backend answer exists yet.
    if (!isSafeStepUpId(id)) {
        throw StepUpException(std::make_shared<ApiException>(u"Not a valid challenge id"_s), std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    }
    // The tail is appended as it stands, so it must be empty or start with a slash: id "abc" with
    // "/status" gives "/stepup/abc/status".
    return u"/stepup/"_s + QString::fromLatin1(url::encodePathSegment(id)) + tail;
}

} // namespace

TolvanStepUpClient::TolvanStepUpClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QCoro::Task<QJsonObject> TolvanStepUpClient::call(QByteArray method, QString id, QString tail, QJsonValue body,
                                                  HttpRetry retry)
{
    RequestOptions options;
    options.method = std::move(method);
    // Throws on a refused id; inside this coroutine the exception reaches the caller when it
    // awaits the task.
    options.path = challengePath(id, tail);
    // Undefined means no body at all. A JSON null is a different value and would be set as the
    // body.
    if (!body.isUndefined())
        options.setJsonBody(body);
    options.retry = retry;
    // Keeps the client alive while the request runs.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throw stepUpFailure(failure);
    }
    // An answer that is not an object becomes an empty one, so the decoders see missing keys
    // instead of failing here.
    co_return response.data.isObject() ? response.data.toObject() : QJsonObject();
}

QCoro::Task<StepUpInfo> TolvanStepUpClient::get(QString id)
{
    const QJsonObject json = co_await call("GET", std::move(id), QString(), QJsonValue::Undefined, HttpRetry::allowed);
    co_return StepUpInfo::fromJson(json);
}

QCoro::Task<StepUpStatus> TolvanStepUpClient::status(QString id)
{
    const QJsonObject json = co_await call("GET", std::move(id), u"/status"_s, QJsonValue::Undefined, HttpRetry::allowed);
    co_return StepUpStatus::fromJson(json);
}

QCoro::Task<StepUpVerified> TolvanStepUpClient::passkey(QString id, QJsonObject credential)
{
    const QJsonObject body{{u"credential"_s, credential}};
    const QJsonObject json = co_await call("POST", std::move(id), u"/passkey"_s, body, HttpRetry::off);
    co_return StepUpVerified::fromJson(json);
}

QCoro::Task<StepUpPushSent> TolvanStepUpClient::push(QString id)
{
    const QJsonObject json = co_await call("POST", std::move(id), u"/push"_s, QJsonValue::Undefined, HttpRetry::off);
    co_return StepUpPushSent::fromJson(json);
}

QCoro::Task<StepUpCodeSent> TolvanStepUpClient::codeSend(QString id, StepUpRung rung)
{
    const QJsonObject body{{u"rung"_s, stepUpRungWireName(rung)}};
    const QJsonObject json = co_await call("POST", std::move(id), u"/code/send"_s, body, HttpRetry::off);
    co_return StepUpCodeSent::fromJson(json);
}

QCoro::Task<StepUpVerified> TolvanStepUpClient::codeVerify(QString id, QString code)
{
    const QJsonObject body{{u"code"_s, code}};
    // Returning normally does not prove the code was accepted; callers still have to check
    // isVerified() on the result.
    const QJsonObject json = co_await call("POST", std::move(id), u"/code/verify"_s, body, HttpRetry::off);
    co_return StepUpVerified::fromJson(json);
}

QCoro::Task<> TolvanStepUpClient::deny(QString id)
{
    // The answer's content is dropped, so completing without an exception is the only sign of
    // success.
    co_await call("POST", std::move(id), u"/deny"_s, QJsonValue::Undefined, HttpRetry::off);
}

} // namespace korvo
