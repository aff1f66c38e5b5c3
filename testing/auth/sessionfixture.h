/*
 * Runs the session notifier against fakes, in virtual time. SessionFixture builds the fakes, hands
 * them to a container as overrides and keeps them reachable: a test scripts them, stores tokens if
 * it wants a restore, calls start() and then reads the state or the recorded calls. The token
 * store and the passkey preference share one secure store. Handlers and answer queues must be
 * filled before the request that uses them is answered, and waiting work moves on through settle()
 * or finish().
 */
#pragma once
// The session notifier among fakes: a scriptable identity provider, a
// scriptable sign-in backend, tokens in an in-memory secure store, the
// virtual clock and a fake connection.

#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "core/passkeys/passkeybridge.h"
#include "core/passkeys/passkeyloginpreference.h"
#include "domain/session/demosession.h"
#include "features/auth/data/bffclient.h"
#include "features/auth/state/authnotifier.h"
#include "features/auth/state/sessionoverrides.h"
#include "features/auth/state/tokenstore.h"

#include "clock/virtualclock.h"
#include "errors/recordingreporter.h"
#include "passkeys/fakepasskeybridge.h"
#include "storage/memorysecurestore.h"

#include <QJsonDocument>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>

namespace korvo::testing {

using namespace Qt::StringLiterals;

// A JWT-shaped token whose payload names the user.
inline QString jwtFor(const QString &username, const QString &email, const QString &marker = {})
{
    QJsonObject payload{{u"cognito:username"_s, username}, {u"email"_s, email}, {u"sub"_s, u"sub-"_s + username}};
    if (!marker.isEmpty())
        payload.insert(u"marker"_s, marker);
    // JWT parts are base64url without padding. The signature part is the plain text "sig", so the
    // token can be decoded but not verified.
    const auto part = [](const QByteArray &json) {
        return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(part(R"({"alg":"none"})") + '.'
                               + part(QJsonDocument(payload).toJson(QJsonDocument::Compact)) + ".sig");
}

// The user is the same in every set and the marker tells sets apart: "first" gives "access-first"
// and "refresh-first". Pass `refreshToken` for a set that keeps an earlier refresh token.
inline AuthTokens tokensFor(const QString &marker, const QDateTime &expiresAt, QString refreshToken = {})
{
    AuthTokens tokens;
    tokens.idToken = jwtFor(u"ana"_s, u"ana@example.com"_s, marker);
    tokens.accessToken = u"access-"_s + marker;
    tokens.refreshToken = refreshToken.isEmpty() ? u"refresh-"_s + marker : refreshToken;
    tokens.expiresAt = expiresAt;
    return tokens;
}

// Waits until `release()`; every gate made before it opens at once.
class Gate {
public:
    Future<void> wait()
    {
        m_held.emplace_back();
        return m_held.back().future();
    }
    void release()
    {
        // The queue is emptied before the promises are settled, so a waiter that comes back to
        // wait() while this runs is held for the next release.
        for (auto &promise : std::exchange(m_held, {}))
            promise.setValue();
    }

private:
    std::deque<Promise<void>> m_held;
};

// An identity provider scripted by handlers. A request first waits at nextTurnAwaitable() and then
// runs its handler, so the handler set by then gives the answer; it may throw to make the request
// fail. An unset handler throws std::bad_function_call when it is run.
class FakeAuthService final : public AuthService {
public:
    std::function<PasswordLoginResult(const QString &email, const QString &password)> onLogin;
    std::function<AuthTokens(const QString &newPassword)> onNewPassword;
    std::function<PasswordResetResult()> onReset;
    std::function<AuthTokens()> onIdp;
    std::function<AuthTokens(const QString &refreshToken)> onRefresh;
    bool failSignOut = false;
    bool holdRefresh = false;
    Gate refreshGate;

    QStringList loginEmails;
    QStringList resetEmails;
    int refreshCalls = 0;
    int signOutCalls = 0;

    QCoro::Task<PasswordLoginResult> loginWithPassword(QString email, QString password) override
    {
        loginEmails << email;
        co_await nextTurnAwaitable();
        co_return onLogin(email, password);
    }
    QCoro::Task<AuthTokens> completeNewPassword(CognitoNewPasswordChallenge, QString newPassword) override
    {
        co_await nextTurnAwaitable();
        co_return onNewPassword(newPassword);
    }
    QCoro::Task<PasswordResetResult> confirmPasswordReset(QString email, QString, QString) override
    {
        resetEmails << email;
        co_await nextTurnAwaitable();
        co_return onReset();
    }
    QCoro::Task<AuthTokens> loginWithIdp(QString, QString) override
    {
        co_await nextTurnAwaitable();
        co_return onIdp();
    }
    QCoro::Task<AuthTokens> refresh(QString refreshToken) override
    {
        ++refreshCalls;
        co_await nextTurnAwaitable();
        // Read after the wait above, so a test can still set it just after the call. Clearing it
        // does not free renewals already held; that takes refreshGate.release().
        if (holdRefresh)
            co_await refreshGate.wait();
        co_return onRefresh(refreshToken);
    }
    QCoro::Task<> signOut() override
    {
        // Counted even when refused. The throw happens inside the coroutine, so it reaches the
        // caller through the task.
        ++signOutCalls;
        if (failSignOut)
            throw AuthException(u"sign-out refused"_s, AuthFailureReason::unauthorized);
        co_return;
    }
};

// The backend's sign-in endpoints, answered from fields; never on the wire.
class FakeBffClient final : public BffClient {
public:
    FakeBffClient()
        : BffClient(HttpClient::create(QString(), HttpTimeouts{}, {}, defaultTimerFactory()), defaultClock())
    {
    }

    std::optional<bool> meDemo;
    std::optional<DemoCredential> demoCredential;
    // Takes precedence over demoCredential and stays in force until a test clears it.
    std::optional<AuthException> demoCredentialFailure;
    bool forgotAccepted = true;
    InviteResult invite = InviteResult::ok;
    PasskeyOptionsResult options = PasskeyOptionsOk{u"challenge-1"_s, QJsonObject{{u"rpId"_s, u"example.com"_s}}};
    // Answers are used up front to back, one per call, and there is no default: taking one from an
    // empty queue is undefined behaviour, so queue at least as many as the calls a test makes.
    std::deque<PasskeyLoginResult> passkeyAnswers;
    std::deque<PasskeyLoginResult> totpAnswers;

    // The requests in the order they were made, such as "me" or "passkey login". A TOTP request
    // leaves no entry here; its code goes to totpCodes.
    QStringList calls;
    QStringList totpCodes;

    QCoro::Task<std::optional<bool>> fetchMeDemo(QString) override
    {
        calls << u"me"_s;
        co_await nextTurnAwaitable();
        co_return std::optional<bool>(meDemo);
    }
    QCoro::Task<std::optional<DemoCredential>> fetchDemoCredential() override
    {
        calls << u"demo-credential"_s;
        co_await nextTurnAwaitable();
        if (demoCredentialFailure)
            throw *demoCredentialFailure;
        // co_return is given a copy, for the reason noted in FakeAuthTokenController: QCoro 0.8
        // would move from the field, and the next call would not find the same value.
        co_return std::optional<DemoCredential>(demoCredential);
    }
    QCoro::Task<bool> forgotPassword(QString email) override
    {
        calls << u"forgot "_s + email;
        co_await nextTurnAwaitable();
        co_return bool(forgotAccepted);
    }
    QCoro::Task<InviteResult> completeInvite(QString email, QString, QString) override
    {
        calls << u"invite "_s + email;
        co_await nextTurnAwaitable();
        co_return InviteResult(invite);
    }
    QCoro::Task<PasskeyOptionsResult> passkeyOptions() override
    {
        calls << u"passkey options"_s;
        co_await nextTurnAwaitable();
        co_return PasskeyOptionsResult(options);
    }
    QCoro::Task<PasskeyLoginResult> passkeyLogin(QString, QString, QJsonObject, std::optional<QString>) override
    {
        calls << u"passkey login"_s;
        co_await nextTurnAwaitable();
        // Copied out before the pop, which destroys the element that front() refers to.
        PasskeyLoginResult next = passkeyAnswers.front();
        passkeyAnswers.pop_front();
        co_return next;
    }
    QCoro::Task<PasskeyLoginResult> passkeyTotp(QString, QString code, QString) override
    {
        totpCodes << code;
        co_await nextTurnAwaitable();
        PasskeyLoginResult next = totpAnswers.front();
        totpAnswers.pop_front();
        co_return next;
    }
};

// A platform authenticator that answers every prompt, on the next turn.
inline std::shared_ptr<PasskeyBridge> readyPasskeyBridge()
{
    auto bridge = std::make_shared<FakePasskeyBridge>();
    bridge->answerOnNextTurn = true;
    return bridge;
}

inline QCoro::Task<bool> secretServiceUp()
{
    co_return true;
}

// One app run: the container with the fakes, on the virtual clock.
class SessionFixture {
public:
    // `extra`: further overrides of the run (a backend, a database path...).
    explicit SessionFixture(std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>(),
                            std::shared_ptr<PasskeyBridge> bridge = std::make_shared<UnavailablePasskeyBridge>(),
                            std::vector<Override> extra = {})
        : secure(std::move(secure))
        , bridge(std::move(bridge))
    {
        // The clock becomes the default before the container exists, so that what the container
        // builds finds it there. The `secure` and `bridge` parameters have been moved from by now,
        // so the body has to name the member as this->bridge.
        clock.installAsDefault();
        // Preferences live in this fixture's own temporary directory, so they start afresh. To
        // test a restart, pass the same `secure` store to a second fixture: the tokens in it carry
        // over.
        preferences = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
        std::vector<Override> overrides{
            overrideWithValue(authServiceProvider, std::shared_ptr<AuthService>(service)),
            overrideWithValue(bffClientProvider, std::shared_ptr<BffClient>(bff)),
            overrideWithValue(tokenStoreProvider, std::shared_ptr<TokenStore>(tokenStore)),
            overrideWithValue(preferencesProvider, preferences),
            overrideWithValue(passkeyBridgeProvider, this->bridge),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(connectivity)),
            overrideWithValue(passkeyLoginPreferenceProvider, passkeyPreference),
        };
        for (Override &session : sessionOverrides())
            overrides.push_back(std::move(session));
        for (Override &more : extra)
            overrides.push_back(std::move(more));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // Held from here to the end of the run, so the demo flag has a listener before start()
        // restores the session.
        demo = container->listen(demoSessionProvider, [](bool) {});
    }

    // Starts the run: the session is restored from what is stored now.
    void start()
    {
        // The callback does nothing; the listening itself matters, and the kept subscription makes
        // it last for the rest of the run. Tokens to be restored must be stored before this.
        subscription = container->listen(authProvider, [](const AsyncValue<AuthState> &) {});
        settle();
    }
    // Starts signed in with a set that expires `secondsLeft` from now.
    void startSignedIn(qint64 secondsLeft, const QString &marker = u"first"_s)
    {
        store(expiringIn(secondsLeft, marker));
        start();
    }

    // Lets queued work and due timers run.
    void settle() { clock.advance(0); }

    // Runs `task` to its end, letting virtual time pass while it waits.
    template<typename T>
    T finish(QCoro::Task<T> task, qint64 allowMs = 10'000)
    {
        // The first pass advances by 0 and each later one by 100 ms, so a task that needs 250 ms
        // settles at 300. The default limit allows 101 passes, which is 10 seconds of virtual
        // time.
        const auto future = Future<T>::fromTask(std::move(task));
        for (qint64 waited = 0; !future.isSettled() && waited <= allowMs; waited += 100)
            clock.advance(waited == 0 ? 0 : 100);
        if constexpr (std::is_void_v<T>)
            (void)future.value();
        else
            return future.value();
    }

    [[nodiscard]] AsyncValue<AuthState> value() const { return container->read(authProvider); }
    [[nodiscard]] AuthState state() const { return value().value(); }
    [[nodiscard]] AuthNotifier &session() const { return container->read(authProvider.notifier()); }
    [[nodiscard]] bool demoFlag() const { return container->read(demoSessionProvider); }
    // Empty while the session holds no error.
    [[nodiscard]] QString failure() const { return value().hasError() ? describeError(value().error()) : QString(); }
    // Not const, because reading goes through finish(), which may advance the clock.
    [[nodiscard]] std::optional<AuthTokens> stored() { return finish(tokenStore->read()); }
    void store(const AuthTokens &tokens) { finish(tokenStore->save(tokens)); }

    // A token set that expires `secondsLeft` from now.
    [[nodiscard]] AuthTokens expiringIn(qint64 secondsLeft, const QString &marker, QString refreshToken = {}) const
    {
        // Counted on the virtual clock, so a set comes nearer to its expiry only as that clock
        // advances; a negative `secondsLeft` gives one that has already expired.
        return tokensFor(marker, clock.nowUtc().addSecs(secondsLeft), std::move(refreshToken));
    }

    // Members are built in this order and destroyed in reverse. `secure` must come before
    // tokenStore and passkeyPreference, whose initialisers read it, and the container before the
    // subscriptions, so that these end while the container and the fakes still exist.
    VirtualClock clock;
    QTemporaryDir dir;
    std::shared_ptr<MemorySecureStore> secure;
    std::shared_ptr<PasskeyBridge> bridge;
    std::shared_ptr<FakeAuthService> service = std::make_shared<FakeAuthService>();
    std::shared_ptr<FakeBffClient> bff = std::make_shared<FakeBffClient>();
    std::shared_ptr<SecureTokenStore> tokenStore = std::make_shared<SecureTokenStore>(secure, secretServiceUp);
    std::shared_ptr<FakeConnectivityService> connectivity = std::make_shared<FakeConnectivityService>();
    std::shared_ptr<PasskeyLoginPreference> passkeyPreference = std::make_shared<SecurePasskeyLoginPreference>(secure);
    std::shared_ptr<PreferenceStore> preferences;
    std::unique_ptr<ProviderContainer> container;
    Subscription subscription;
    Subscription demo;
    RecordingReporter reporter;
};

} // namespace korvo::testing
