#pragma once
// The client of the backend's sign-in endpoints under /auth and of GET /me.
// They run before a session exists, so it has its own HTTP client whose only
// step is the beta-access check: no session token, device id, view-as or
// retry. The one call that needs a token (the demo check after a native
// sign-in) sets its bearer header itself. Every status is an answer unless
// said otherwise; failures become results, so the session decides what the
// user sees.

#include "core/kernel/clock.h"
#include "core/kernel/providers.h"
#include "core/network/httpclient.h"
#include "features/auth/data/authservice.h"
#include "features/auth/data/bffresults.h"
#include "features/auth/data/flme.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class BffClient {
public:
    // 15 s to connect, 15 s to send, 30 s of silence while receiving.
    [[nodiscard]] static HttpTimeouts timeouts();
    // The client of the backend at `baseUrl`; every answer and every failed
    // answer passes `betaAccessStep`, the beta-access check.
    [[nodiscard]] static std::shared_ptr<BffClient> forBase(QString baseUrl, std::shared_ptr<Interceptor> betaAccessStep,
                                                            TimerFactory &timers, Clock &clock);

    BffClient(std::shared_ptr<HttpClient> http, Clock &clock);
    virtual ~BffClient();
    BffClient(const BffClient &) = delete;
    BffClient &operator=(const BffClient &) = delete;

    // GET /me with the given ID token: its "demo" flag, or none.
    virtual QCoro::Task<std::optional<bool>> fetchMeDemo(QString idToken);
    // GET /auth/demo-credential: the credential, or none. A time-out or lost
    // connection raises AuthException (unreachable).
    virtual QCoro::Task<std::optional<DemoCredential>> fetchDemoCredential();
    // True only when the backend answers 204.
    virtual QCoro::Task<bool> forgotPassword(QString email);
    virtual QCoro::Task<InviteResult> completeInvite(QString email, QString token, QString newPassword);
    virtual QCoro::Task<PasskeyOptionsResult> passkeyOptions();
    // `client` is nativePasskeyClient or webPasskeyClient; "X-Device-Id" is
    // sent only for a non-empty device id.
    virtual QCoro::Task<PasskeyLoginResult> passkeyLogin(QString challengeId, QString client, QJsonObject credential,
                                                         std::optional<QString> deviceId);
    virtual QCoro::Task<PasskeyLoginResult> passkeyTotp(QString client, QString code, QString session);

    // Browser-build calls (the cookie session).
    virtual QCoro::Task<WebPasswordResult> loginWithPassword(QString email, QString password);
    virtual QCoro::Task<bool> completeNewPassword(QString email, QString newPassword, QString challenge);
    virtual QCoro::Task<PasswordResetResult> resetPassword(QString email, QString code, QString newPassword);
    // GET /auth/me. None for 401 and unexpected answers; throws
    // BetaAccessRequiredException for a denial and the HttpFailure otherwise.
    virtual QCoro::Task<std::optional<FlMe>> fetchMe();
    // POST /auth/logout; every failure is ignored.
    virtual QCoro::Task<> logout();
    // Leaves the page for the backend's browser sign-in; outside the browser
    // build it throws UnsupportedOperationError.
    [[noreturn]] void redirectToLogin(const QString &identityProvider, const QString &loginHint) const;

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

private:
    // The answer whatever its status; none for a transport failure.
    QCoro::Task<std::optional<HttpResponse>> exchange(RequestOptions options);
    QCoro::Task<PasskeyLoginResult> passkeyExchange(QString path, QString client, QByteArray body, HttpHeaders headers);
    [[nodiscard]] PasskeyLoginResult passkeyOutcome(const HttpResponse &response, const QString &client) const;

    std::shared_ptr<HttpClient> m_http;
    Clock &m_clock;
};

// The client of the configured backend, with the shared clients' beta-access
// step (betaAccessStepProvider), so denials go to the beta-access record.
extern const Provider<std::shared_ptr<BffClient>> bffClientProvider;

} // namespace korvo
