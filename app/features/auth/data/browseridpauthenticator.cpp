/*
 * Signs a user in through the system browser and returns tokens. signIn() runs the steps in a
 * fixed order, since each needs the one before: read the endpoints, build the authorize address,
 * wait for the redirect, exchange the code. The waiting coroutine and the loopback server's
 * handler meet in one promise, which the handler settles only for a redirect with the right state.
 * The verifier and state are created for each sign-in and passed along as values. HTTP failures
 * caught in these steps become AuthException.
 */
#include "features/auth/data/browseridpauthenticator.h"

#include "core/kernel/async.h"
#include "core/kernel/kernelerrors.h"
#include "core/kernel/nextturn.h"
#include "core/network/httpclient.h"
#include "features/auth/data/desktopidptexts.h"
#include "features/auth/data/idpprotocol.h"
#include "features/auth/data/loopbackcallbackserver.h"
#include "features/auth/data/pkce.h"

#include <QDesktopServices>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

AuthException authFailure(const char *message, AuthFailureReason reason)
{
    return AuthException(QString::fromUtf8(message), reason);
}

struct Endpoints {
    QUrl authorization;
    QUrl token;
};

// The parameters are taken by value because the coroutine can outlive the caller's expressions;
// the shared pointer keeps the client alive while the request is under way.
QCoro::Task<Endpoints> discover(std::shared_ptr<HttpClient> http, QString discoveryUrl, bool allowLoopbackHttp)
{
    std::optional<HttpResponse> response;
    try {
        response.emplace(co_await http->get(discoveryUrl));
    } catch (const HttpFailure &) {
        throw authFailure(idptext::unreachable, AuthFailureReason::unauthorized);
    }
    const QJsonObject document = asJsonMap(*response);
    const QJsonValue authorization = document.value(u"authorization_endpoint"_s);
    const QJsonValue token = document.value(u"token_endpoint"_s);
    // A missing member reads as undefined, which is not a string, so absent and wrongly typed
    // endpoints are refused alike.
    if (!authorization.isString() || !token.isString())
        throw authFailure(idptext::malformedDiscovery, AuthFailureReason::unauthorized);
    // StrictMode leaves an address that breaks the URL rules invalid, where the default tolerant
    // mode would try to repair it.
    Endpoints endpoints{QUrl(authorization.toString(), QUrl::StrictMode), QUrl(token.toString(), QUrl::StrictMode)};
    // The code and the tokens travel to these: never in the clear off this machine.
    if (!isAcceptableEndpoint(endpoints.authorization, allowLoopbackHttp)
        || !isAcceptableEndpoint(endpoints.token, allowLoopbackHttp))
        throw authFailure(idptext::malformedDiscovery, AuthFailureReason::unauthorized);
    co_return endpoints;
}

// Answers the browser's redirect and settles `promise` with the first code or
// error that carries this sign-in's state. Settling waits for the next turn,
// so the page is written before the server may close.
LoopbackCallbackServer::Handler callbackHandler(Promise<QString> promise, QString state, BrowserIdpPage page)
{
    // The handler holds its own copy of the promise; settling it wakes captureCodeViaLoopback(),
    // which awaits the matching future.
    return [promise, state, page = std::move(page)](const QUrlQuery &query) mutable -> LoopbackReply {
        const bool hasCode = query.hasQueryItem(u"code"_s);
        const bool hasError = query.hasQueryItem(u"error"_s);
        // A browser may also ask for other things, such as an icon. Those requests get a 404 and
        // leave the promise alone, so the wait goes on.
        if (!hasCode && !hasError)
            return {404, {}, {}};
        // A redirect with another state is answered with the failed page but settles nothing. If
        // this sign-in's state is "abc" and "xyz" arrives, the wait continues until "abc" comes or
        // time runs out.
        const bool ours = query.queryItemValue(u"state"_s, QUrl::FullyDecoded) == state;
        if (ours) {
            const QString code = query.queryItemValue(u"code"_s, QUrl::FullyDecoded);
            const QString error = query.queryItemValue(u"error"_s, QUrl::FullyDecoded);
            // The values are captured as copies because the query reference need not be valid on
            // the next turn. If both a code and an error are present, the code wins.
            nextTurn(nullptr, [promise, hasCode, code, error]() mutable {
                if (hasCode)
                    promise.setValue(code);
                else
                    promise.setError(mapCallbackError(error).toExceptionPtr());
            });
        }
        // The signed-in page means only that a code arrived with the right state; the exchange for
        // tokens comes later.
        return {200, QByteArrayLiteral("text/html; charset=utf-8"), closePage(hasCode && ours ? page.signedIn : page.failed)};
    };
}

bool openInBrowser(const UrlLauncher &launcher, const QUrl &url)
{
    // An empty launcher, one that returns false and one that throws all count as a browser that
    // did not open, so the caller has one case to handle.
    try {
        return launcher && launcher(url);
    } catch (...) {
        return false;
    }
}

QCoro::Task<QString> captureCodeViaLoopback(QUrl authorizeUrl, QString state, quint16 port, BrowserIdpPage page,
                                            UrlLauncher launcher, TimerFactory &timers)
{
    Promise<QString> settled;
    auto server = std::make_unique<LoopbackCallbackServer>(callbackHandler(settled, state, std::move(page)));
    // Listening comes before the browser is opened, so a quick redirect finds the port ready. If
    // the port is taken, the sign-in ends here and no browser window appears.
    if (!server->listen(port))
        throw authFailure(idptext::helperBusy, AuthFailureReason::unauthorized);

    QString code;
    // The failure is held back rather than thrown at once, so that success and failure both pass
    // through the close below.
    std::exception_ptr failure;
    try {
        if (!openInBrowser(launcher, authorizeUrl))
            throw authFailure(idptext::browserFailed, AuthFailureReason::unauthorized);
        // The limit of 300,000 ms gives the user five minutes in the browser. An error redirect
        // surfaces here as an exception from the future.
        code = co_await withTimeout(settled.future(), BrowserIdpAuthenticator::callbackWaitMs, timers);
        // The pause of 900 ms gives the browser time to receive the page before the server closes.
        co_await timers.sleep(BrowserIdpAuthenticator::pageDeliveryPauseMs);
    } catch (const TimeoutError &) {
        // Running out of time is reported as cancelled, which sets a user who left the browser
        // page apart from a refused sign-in.
        failure = authFailure(idptext::timedOut, AuthFailureReason::cancelled).toExceptionPtr();
    } catch (...) {
        failure = std::current_exception();
    }
    // Closing before the rethrow frees the loopback port, so a new sign-in can listen on it.
    server->close();
    if (failure)
        std::rethrow_exception(failure);
    co_return code;
}

QCoro::Task<AuthTokens> exchangeCode(std::shared_ptr<HttpClient> http, QUrl tokenEndpoint, QByteArray form,
                                     Clock &clock)
{
    RequestOptions options;
    options.method = QByteArrayLiteral("POST");
    // The whole address goes into the path because signIn() creates the client with an empty base
    // address.
    options.path = tokenEndpoint.toString(QUrl::FullyEncoded);
    options.body = std::move(form);
    options.headers.set(u"Content-Type"_s, u"application/x-www-form-urlencoded"_s);
    std::optional<HttpResponse> response;
    try {
        response.emplace(co_await http->send(std::move(options)));
    } catch (const HttpFailure &) {
        // The new exception carries a fixed text only, so the failed request, whose form holds the
        // code and the verifier, does not travel on with it.
        throw authFailure(idptext::failed, AuthFailureReason::unauthorized);
    }
    co_return tokensFromCognitoJson(asJsonMap(*response), clock.nowUtc());
}

} // namespace

UrlLauncher systemBrowserLauncher()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

BrowserIdpAuthenticator::BrowserIdpAuthenticator(BrowserIdpSettings settings, UrlLauncher launcher, Clock &clock,
                                                 TimerFactory &timers)
    : m_settings(std::move(settings))
    , m_launcher(std::move(launcher))
    , m_clock(clock)
    , m_timers(timers)
{
}

QString BrowserIdpAuthenticator::redirectUri() const
{
    return u"http://localhost:"_s + QString::number(m_settings.loopbackPort) + u"/callback"_s;
}

QCoro::Task<AuthTokens> BrowserIdpAuthenticator::signIn(QString discoveryUrl, QString identityProviderName,
                                                        std::optional<QString> loginHint)
{
    // Copies, so a sign-in under way never reads this object again.
    const BrowserIdpSettings settings = m_settings;
    const UrlLauncher launcher = m_launcher;
    const QString redirect = redirectUri();
    // These are references to the outside objects, not copies: the clock and timers must live
    // until the sign-in ends, even if the authenticator does not.
    Clock &clock = m_clock;
    TimerFactory &timers = m_timers;
    // A client of its own, dropped with this sign-in.
    const auto http = HttpClient::create(QString(), {requestTimeoutMs, requestTimeoutMs, requestTimeoutMs}, {}, timers);

    const Endpoints endpoints = co_await discover(http, std::move(discoveryUrl), settings.allowLoopbackHttp);
    // Only the hash of the verifier goes into the authorize address. The verifier itself is first
    // sent with the code exchange, so it must be kept unchanged until then.
    const QString verifier = createCodeVerifier();
    const QString state = createOAuthState();
    const QUrl authorizeUrl = buildCognitoAuthorizeUrl(
        endpoints.authorization,
        {settings.clientId, redirect, identityProviderName, codeChallengeS256(verifier), state, std::move(loginHint)});
    const QString code = co_await captureCodeViaLoopback(authorizeUrl, state, settings.loopbackPort, settings.page, launcher, timers);
    co_return co_await exchangeCode(http, endpoints.token,
                                    buildTokenExchangeBody(settings.clientId, code, redirect, verifier), clock);
}

std::shared_ptr<DesktopIdpAuthenticator> makeDesktopIdpAuthenticator(BrowserIdpPage page, Clock &clock, TimerFactory &timers)
{
    // Only the client id is given here; the port and the loopback rule keep the defaults of
    // BrowserIdpSettings.
    BrowserIdpSettings settings{QString::fromUtf8(build::userPoolClientId)};
    settings.page = std::move(page);
    return std::make_shared<BrowserIdpAuthenticator>(std::move(settings), systemBrowserLauncher(), clock, timers);
}

} // namespace korvo
