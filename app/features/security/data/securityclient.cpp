/*
 * Sends the account's sign-in and verification requests and turns the answers into typed models. A
 * write builds its options with writeOptions, passes ids bound for the path through idSegment, and
 * hands the result to exchange, whose JSON object then goes to a model's fromJson. The client's
 * only state is the shared HTTP client. Since the methods are coroutines, a refused id surfaces
 * where the task is awaited, just as an HTTP failure does.
 */
#include "features/security/data/securityclient.h"

#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/url/urlencoding.h"
#include "features/stepup/data/stepupexception.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString stepUpHeader = u"X-Step-Up"_s;

// Local refusals use the same exception type as HTTP failures, so a caller needs one handler for
// both. The remaining fields stay empty because there is no answer to fill them from. For a
// passkey the message reads "Not a valid passkey id".
[[noreturn]] void refuseId(const QString &what)
{
    throw StepUpException(std::make_shared<ApiException>(u"Not a valid "_s + what), std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt, std::nullopt);
}

// One path segment for an id; ids outside the safe set are refused before
// anything is sent.
QString idSegment(const QString &id, const QString &what)
{
    if (!isSafeStepUpId(id))
        refuseId(what);
    // Encoded even after the check, so the path's shape does not depend on which characters the
    // check lets through.
    return QString::fromLatin1(url::encodePathSegment(id));
}

// The options of every write: no transport retry, and the verified step-up
// challenge in "X-Step-Up" when one is given.
RequestOptions writeOptions(QByteArray method, QString path, const std::optional<QString> &stepUp = std::nullopt)
{
    RequestOptions options;
    options.method = std::move(method);
    options.path = std::move(path);
    // A write whose answer was lost may already have taken effect, so repeating it could, for
    // instance, text a second code.
    options.retry = HttpRetry::off;
    if (stepUp) {
        // A challenge that is given but refused stops the request; it is not sent on without the
        // header.
        if (!isSafeStepUpId(*stepUp))
            refuseId(u"challenge id"_s);
        options.headers.set(stepUpHeader, *stepUp);
    }
    return options;
}

// Sends and reads the answer as an object (an empty one without a body);
// HTTP failures become StepUpExceptions.
QCoro::Task<QJsonObject> exchange(std::shared_ptr<HttpClient> http, RequestOptions options)
{
    // The client is taken by value, so the coroutine frame keeps it alive while the request is
    // pending.
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        // Only HttpFailure is translated; other exceptions pass through unchanged.
        throw stepUpFailure(failure);
    }
    // An answer that is an array, null or absent becomes an empty object, which the lenient model
    // readers turn into empty values instead of an error.
    co_return response.data.isObject() ? response.data.toObject() : QJsonObject();
}

// A summary under "passkey" when that is an object, else the answer itself.
PasskeySummary passkeyFrom(const QJsonObject &json)
{
    // {"passkey": {"id": "a"}} and {"id": "a"} therefore give the same summary. A missing key
    // yields an undefined value, which is not an object.
    const QJsonValue nested = json.value(u"passkey"_s);
    return PasskeySummary::fromJson(nested.isObject() ? nested.toObject() : json);
}

} // namespace

TolvanSecurityClient::TolvanSecurityClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

// Sets only the path and leaves method and retry at their defaults, unlike the writes, because
// reading again changes nothing.
QCoro::Task<SecurityOverview> TolvanSecurityClient::get()
{
    RequestOptions options;
    options.path = u"/me/security"_s;
    const QJsonObject json = co_await exchange(m_http, std::move(options));
    co_return SecurityOverview::fromJson(json);
}

QCoro::Task<StepUpCodeSent> TolvanSecurityClient::phoneVerifySend()
{
    const QJsonObject json = co_await exchange(m_http, writeOptions("POST", u"/me/security/phone/verify/send"_s));
    co_return StepUpCodeSent::fromJson(json);
}

// The answer's body is ignored: completing without an exception is the success signal, and a
// caller that wants the new state has to read the overview again.
QCoro::Task<> TolvanSecurityClient::setPasskeyLogin(bool enabled)
{
    RequestOptions options = writeOptions("PUT", u"/me/security/passkey-login"_s);
    options.setJsonBody(QJsonObject{{u"enabled"_s, enabled}});
    co_await exchange(m_http, std::move(options));
}

QCoro::Task<PhoneFactor> TolvanSecurityClient::phoneVerify(QString code)
{
    RequestOptions options = writeOptions("POST", u"/me/security/phone/verify"_s);
    options.setJsonBody(QJsonObject{{u"code"_s, code}});
    const QJsonObject json = co_await exchange(m_http, std::move(options));
    // The phone may come under "phone" or as the answer itself, as with passkeyFrom.
    const QJsonValue phone = json.value(u"phone"_s);
    co_return PhoneFactor::fromJson(phone.isObject() ? phone.toObject() : json);
}

// First half of a registration: the challenge id in the result must be handed to addPasskey
// together with the credential made from the options.
QCoro::Task<PasskeyRegistrationOptions> TolvanSecurityClient::passkeyOptions(std::optional<QString> stepUp)
{
    const QJsonObject json =
        co_await exchange(m_http, writeOptions("POST", u"/me/security/passkeys/options"_s, stepUp));
    co_return PasskeyRegistrationOptions::fromJson(json);
}

// The registration challenge travels in the JSON body and not in "X-Step-Up", which carries a
// verified step-up challenge.
QCoro::Task<PasskeySummary> TolvanSecurityClient::addPasskey(QString registrationChallengeId, QJsonObject credential,
                                                              QString name)
{
    RequestOptions options = writeOptions("POST", u"/me/security/passkeys"_s);
    options.setJsonBody(QJsonObject{
        {u"challenge_id"_s, registrationChallengeId}, {u"credential"_s, credential}, {u"name"_s, name}});
    const QJsonObject json = co_await exchange(m_http, std::move(options));
    co_return passkeyFrom(json);
}

QCoro::Task<PasskeySummary> TolvanSecurityClient::renamePasskey(QString passkeyId, QString name)
{
    RequestOptions options =
        writeOptions("PATCH", u"/me/security/passkeys/"_s + idSegment(passkeyId, u"passkey id"_s));
    options.setJsonBody(QJsonObject{{u"name"_s, name}});
    const QJsonObject json = co_await exchange(m_http, std::move(options));
    co_return passkeyFrom(json);
}

// The plain string always becomes a filled optional, so the request either carries the header or
// is refused. An empty challenge id counts as given and goes through the check too.
QCoro::Task<> TolvanSecurityClient::deletePasskey(QString passkeyId, QString challengeId)
{
    RequestOptions options = writeOptions(
        "DELETE", u"/me/security/passkeys/"_s + idSegment(passkeyId, u"passkey id"_s), challengeId);
    co_await exchange(m_http, std::move(options));
}

QCoro::Task<StepUpChallenge> TolvanSecurityClient::challenge()
{
    const QJsonObject json = co_await exchange(m_http, writeOptions("POST", u"/me/security/challenge"_s));
    co_return StepUpChallenge::fromJson(json);
}

QCoro::Task<> TolvanSecurityClient::allowApprover(QString deviceId)
{
    RequestOptions options = writeOptions(
        "POST", u"/me/security/approver/"_s + idSegment(deviceId, u"device id"_s) + u"/allow"_s);
    co_await exchange(m_http, std::move(options));
}

QCoro::Task<> TolvanSecurityClient::removeApprover(QString deviceId)
{
    RequestOptions options =
        writeOptions("DELETE", u"/me/security/approver/"_s + idSegment(deviceId, u"device id"_s));
    co_await exchange(m_http, std::move(options));
}

// Requests under way when the client is rebuilt finish on the old HTTP client, because exchange
// holds its own reference.
const Provider<std::shared_ptr<TolvanSecurityClient>> tolvanSecurityClientProvider(
    u"tolvanSecurityClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanSecurityClient>(ref.watch(tolvanHttpProvider)); }, KeepAlive);

} // namespace korvo
