/*
 * Sends sign-in requests to the backend and turns each answer into a small result value. The calls
 * here, apart from fetchDemoCredential, go through exchange, which gives back an error status as
 * an ordinary response and a lost request as none. Both passkey sign-in steps share
 * passkeyExchange and passkeyOutcome, so a TOTP answer is read by the same rules as a first login.
 * A passkey sign-in runs in order: the options give a challenge id, the login uses it, and a
 * session from a 409 answer goes into the TOTP call.
 */
#include "features/auth/data/bffclient.h"

#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/network/appexception.h"
#include "core/network/clients/clientsteps.h"
#include "core/network/errorbody.h"
#include "features/auth/data/bffjson.h"

namespace korvo {
using namespace Qt::StringLiterals;

// In milliseconds, in the order connect, send, receive.
HttpTimeouts BffClient::timeouts() { return {15'000, 15'000, 30'000}; }

std::shared_ptr<BffClient> BffClient::forBase(QString baseUrl, std::shared_ptr<Interceptor> betaAccessStep,
                                              TimerFactory &timers, Clock &clock)
{
    // The chain holds this one step; adding another here would apply it to every request of this
    // client.
    HttpClient::Chain chain{std::move(betaAccessStep)};
    return std::make_shared<BffClient>(HttpClient::create(std::move(baseUrl), timeouts(), std::move(chain), timers),
                                       clock);
}

BffClient::BffClient(std::shared_ptr<HttpClient> http, Clock &clock)
    : m_http(std::move(http))
    , m_clock(clock)
{
}

BffClient::~BffClient() = default;

// Catches only HttpFailure; any other exception reaches the awaiting caller. A 400 that send
// throws as badResponse comes back as a response with status 400, while a time-out ends as none.
QCoro::Task<std::optional<HttpResponse>> BffClient::exchange(RequestOptions options)
{
    try {
        co_return co_await m_http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        if (failure.kind() == HttpFailureKind::badResponse && failure.response())
            co_return *failure.response();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<bool>> BffClient::fetchMeDemo(QString idToken)
{
    RequestOptions options = bff::get(u"/me"_s);
    options.headers.set(u"Authorization"_s, u"Bearer "_s + idToken);
    const auto response = co_await exchange(std::move(options));
    // None means that the flag could not be learned, which callers must keep apart from a definite
    // false. A "demo" that is missing or not a JSON boolean, such as the text "true", also gives
    // none.
    if (!response || response->statusCode != 200 || !response->data.isObject())
        co_return std::nullopt;
    const QJsonValue demo = response->data.toObject().value(u"demo"_s);
    co_return demo.isBool() ? std::optional<bool>(demo.toBool()) : std::nullopt;
}

QCoro::Task<std::optional<DemoCredential>> BffClient::fetchDemoCredential()
{
    // Calls send directly, because exchange would turn a time-out into none and hide the
    // difference between an unreachable backend and one without a demo credential.
    std::optional<HttpResponse> response;
    try {
        response = co_await m_http->send(bff::get(u"/auth/demo-credential"_s));
    } catch (const HttpFailure &failure) {
        // A backend out of reach is not a missing credential: the sign-in
        // screen says so.
        if (isTimeout(failure.kind()) || failure.kind() == HttpFailureKind::connectionError)
            throw AuthException(u"Could not reach the backend ("_s +
                                    (failure.message().isEmpty() ? QString::fromUtf8(failure.what()) : failure.message()) +
                                    u')',
                                AuthFailureReason::unreachable);
        // A refused request keeps its response and then fails the status check below; other kinds
        // of failure leave it empty. Both end as none.
        if (failure.kind() == HttpFailureKind::badResponse && failure.response())
            response = *failure.response();
    }
    if (!response || response->statusCode != 200 || !response->data.isObject())
        co_return std::nullopt;
    const QJsonObject body = response->data.toObject();
    DemoCredential credential{bff::text(body, u"email"_s), bff::text(body, u"password"_s)};
    // Half a credential cannot sign in, so an empty or non-text e-mail or password counts as no
    // credential at all.
    if (credential.email.isEmpty() || credential.password.isEmpty())
        co_return std::nullopt;
    co_return credential;
}

QCoro::Task<bool> BffClient::forgotPassword(QString email)
{
    const QByteArray body = bff::orderedObject({{u"email"_s, email}});
    const auto response = co_await exchange(bff::post(u"/auth/password/forgot"_s, body));
    co_return response && response->statusCode == 204;
}

QCoro::Task<InviteResult> BffClient::completeInvite(QString email, QString token, QString newPassword)
{
    const QByteArray body =
        bff::orderedObject({{u"email"_s, email}, {u"token"_s, token}, {u"new_password"_s, newPassword}});
    const auto response = co_await exchange(bff::post(u"/auth/invite"_s, body));
    // Only the name of the bad-link detail is particular to invitations; linkAnswer does the rest.
    // With no default label, the compiler can warn when a new LinkAnswer value is not handled
    // here.
    switch (bff::linkAnswer(response, u"invite_invalid"_s)) {
    case bff::LinkAnswer::ok:
        co_return InviteResult::ok;
    case bff::LinkAnswer::passwordSet:
        co_return InviteResult::passwordSet;
    case bff::LinkAnswer::linkInvalid:
        co_return InviteResult::inviteInvalid;
    case bff::LinkAnswer::passwordPolicy:
        co_return InviteResult::passwordPolicy;
    case bff::LinkAnswer::failed:
        break;
    }
    co_return InviteResult::failed;
}

QCoro::Task<PasskeyOptionsResult> BffClient::passkeyOptions()
{
    const auto response = co_await exchange(bff::post(u"/auth/passkey/options"_s, QByteArrayLiteral("{}")));
    if (!response)
        co_return PasskeyOptionsFailed{false};
    // Rate limiting is told apart from other failures before the body is looked at, so a 429 needs
    // no JSON object to be recognised.
    if (response->statusCode == 429)
        co_return PasskeyOptionsFailed{true};
    if (response->statusCode == 200 && response->data.isObject()) {
        const QJsonObject body = response->data.toObject();
        const QString challengeId = bff::text(body, u"challenge_id"_s);
        const QJsonValue options = body.value(u"options"_s);
        // Without both the id and the options object the login could not be completed, so a
        // partial 200 is a failure that is not rate limited.
        if (!challengeId.isEmpty() && options.isObject())
            co_return PasskeyOptionsOk{challengeId, options.toObject()};
    }
    co_return PasskeyOptionsFailed{false};
}

QCoro::Task<PasskeyLoginResult> BffClient::passkeyLogin(QString challengeId, QString client, QJsonObject credential,
                                                        std::optional<QString> deviceId)
{
    HttpHeaders headers;
    if (deviceId && !deviceId->isEmpty())
        headers.set(u"X-Device-Id"_s, *deviceId);
    const QByteArray body =
        bff::orderedObject({{u"challenge_id"_s, challengeId}, {u"credential"_s, credential}, {u"client"_s, client}});
    co_return co_await passkeyExchange(u"/auth/passkey/login"_s, client, body, std::move(headers));
}

QCoro::Task<PasskeyLoginResult> BffClient::passkeyTotp(QString client, QString code, QString session)
{
    const QByteArray body = bff::orderedObject({{u"session"_s, session}, {u"code"_s, code}, {u"client"_s, client}});
    co_return co_await passkeyExchange(u"/auth/passkey/totp"_s, client, body, {});
}

// The strings are taken by value because they must live in the coroutine frame: `client` is still
// read after the exchange has suspended, when a caller's temporary would be gone.
QCoro::Task<PasskeyLoginResult> BffClient::passkeyExchange(QString path, QString client, QByteArray body,
                                                           HttpHeaders headers)
{
    RequestOptions options = bff::post(path, std::move(body));
    for (const auto &[name, value] : headers.entries())
        options.headers.set(name, value);
    const auto response = co_await exchange(std::move(options));
    if (!response)
        co_return PasskeyLoginFailed{std::nullopt, false};
    co_return passkeyOutcome(*response, client);
}

PasskeyLoginResult BffClient::passkeyOutcome(const HttpResponse &response, const QString &client) const
{
    const std::optional<QString> code = tolvanErrorCode(response.data);
    // toObject gives an empty object for data of another type, so the 409 branch can read its
    // session before the type has been checked.
    const QJsonObject body = response.data.toObject();
    if (response.statusCode == 409 && code == u"totp_required"_s) {
        const QString session = bff::text(body, u"session"_s);
        // The TOTP call has to send this session back, so a 409 without one cannot go on and is
        // reported as failed.
        if (session.isEmpty())
            return PasskeyLoginFailed{code, false};
        return PasskeyLoginTotpRequired{session};
    }
    // Must come before the general status check, which would report the 429 with rateLimited
    // false. A code sent by the backend wins over the stand-by text "too_many_attempts".
    if (response.statusCode == 429)
        return PasskeyLoginFailed{code ? code : u"too_many_attempts"_s, true};
    if (response.statusCode != 200 || !response.data.isObject())
        return PasskeyLoginFailed{code, false};
    // The web client gets no tokens in its result, so only a JSON true in "ok" counts; 1 or "true"
    // fails.
    if (client == QLatin1String(webPasskeyClient)) {
        if (body.value(u"ok"_s) == QJsonValue(true))
            return PasskeyLoginWebOk{};
        return PasskeyLoginFailed{code, false};
    }
    const QString idToken = bff::text(body, u"id_token"_s);
    const QString refreshToken = bff::text(body, u"refresh_token"_s);
    const QJsonValue expiresIn = body.value(u"expires_in"_s);
    // The access token is not required and may end up empty, but an ID token, a refresh token and
    // a numeric lifetime are. A lifetime sent as text, such as "3600", fails.
    if (idToken.isEmpty() || refreshToken.isEmpty() || !expiresIn.isDouble())
        return PasskeyLoginFailed{code, false};
    // The lifetime counts from the moment the answer is read. With 3600.9 it is cut to 3600, so an
    // answer read at 10:00 UTC expires at 11:00 UTC, held as local time.
    const qint64 seconds = bff::wholeSeconds(expiresIn.toDouble());
    return PasskeyLoginTokens{AuthTokens{idToken, bff::text(body, u"access_token"_s), refreshToken,
                                         m_clock.nowUtc().toLocalTime().addSecs(seconds)}};
}

const Provider<std::shared_ptr<BffClient>> bffClientProvider(u"bffClientProvider"_s, [](Ref &ref) {
    const auto config = ref.watch(appConfigProvider);
    const TimeServices time = ref.watch(clockProvider);
    // The client keeps a plain reference to the clock, so the clock must outlive it; that is why
    // `time` is handed to holdingTime along with the client.
    return holdingTime(
        BffClient::forBase(config->apiBaseUrl(), ref.watch(betaAccessStepProvider), *time.timers, *time.clock), time);
});

} // namespace korvo
