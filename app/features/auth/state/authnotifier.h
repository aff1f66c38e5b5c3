#pragma once
// The one session of the app: `authProvider` holds it as an asynchronous
// AuthState, loading only while the session is restored at start. The
// notifier holds the session's state and its public methods: it restores the
// session, renews the tokens (one renewal at a time) and signs out itself, and
// runs each sign-in flow through AuthFlows (authflows.h) or PasskeyFlows
// (passkeyflows.h). The HTTP clients reach it only as an AuthTokenController,
// the other features through domain/session (sessionoverrides.h).

#include "core/kernel/providers.h"
#include "core/kernel/singleflight.h"
#include "core/network/authtokencontroller.h"
#include "domain/entities/authstate.h"
#include "domain/session/signinmethod.h"
#include "features/auth/data/authservice.h"
#include "features/auth/data/bffresults.h"

#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class BffClient;
class PasskeyBridge;

class AuthNotifier : public AsyncNotifier<AuthState>, public AuthTokenController {
public:
    // Restores the session: the stored tokens (renewed first when they expire
    // within 60 s), else a passkey sign-in the user switched on.
    [[nodiscard]] QCoro::Task<AuthState> build() override;

    // AuthTokenController. Fail with AuthException "Not authenticated" unless signed in.
    QCoro::Task<QString> getIdToken() override;
    QCoro::Task<QString> forceRefresh() override;
    // Clears the stored tokens, demo flag off, Unauthenticated (not explicit);
    // a session that was signed in ends with the reason `expired`, which the
    // sign-in screen words.
    QCoro::Task<> forceLogout() override;

    // The user's own sign-out: Unauthenticated (explicit). A failure to clear
    // the stored tokens fails it and leaves the state as it was.
    QCoro::Task<> logout();

    // Each sets AuthLoading, then Authenticated, a challenge state or the
    // flow's failure as the error state.
    QCoro::Task<> loginWithPassword(QString email, QString password);
    QCoro::Task<> loginDemo();
    // Does nothing without a pending new-password challenge.
    QCoro::Task<> completeNewPassword(QString newPassword);
    QCoro::Task<> loginWithIdp(QString identityProviderName, QString loginHint);
    // Whether the backend accepted; an accepted request clears a shown error.
    QCoro::Task<bool> sendPasswordResetLink(QString email);
    // Unless they end signed in, these put back the session captured at
    // their start when it was signed in, else Unauthenticated (not explicit).
    QCoro::Task<PasswordResetResult> resetPassword(QString email, QString code, QString newPassword);
    QCoro::Task<InviteResult> completeInvite(QString email, QString token, QString newPassword);

    // Passkey sign-in; a second step may ask for an authenticator code.
    QCoro::Task<> loginWithPasskey();
    // Does nothing without an open code step.
    QCoro::Task<> completePasskeyTotp(QString code);
    void cancelPasskeyTotp();

    [[nodiscard]] SignInMethod lastSignInMethod() const { return m_lastSignInMethod; }
    [[nodiscard]] const std::optional<CognitoNewPasswordChallenge> &pendingChallenge() const
    {
        return m_pendingChallenge;
    }
    [[nodiscard]] const std::optional<QString> &totpSession() const { return m_totpSession; }

private:
    // The sign-in flows run on this notifier's state.
    friend class AuthFlows;
    friend class PasskeyFlows;

    QCoro::Task<AuthState> loadSaved();
    QCoro::Task<AuthState> coldStartPasskeyLogin();
    // Renews again once the connection is back, after a start that kept a
    // stale set because the identity provider could not be reached.
    void refreshWhenOnline(const Ref &ref);
    QCoro::Task<> refreshAfterReconnect();

    // One renewal at a time: later callers share the running one.
    Future<Authenticated> refreshFrom(QString refreshToken);
    QCoro::Task<Authenticated> doRefreshFrom(QString refreshToken);
    // Publishes a renewal unless the session it renewed has been replaced.
    void adoptRefreshed(const QString &usedRefreshToken, const Authenticated &session);
    QCoro::Task<QString> idToken(bool force);

    void setData(AuthState state);
    void setFailure(std::exception_ptr error);
    void setDemo(bool demo);
    [[nodiscard]] std::shared_ptr<AuthService> authService() const;
    [[nodiscard]] std::shared_ptr<BffClient> bffClient() const;
    [[nodiscard]] QDateTime now() const;

    SignInMethod m_lastSignInMethod = SignInMethod::restored;
    std::optional<CognitoNewPasswordChallenge> m_pendingChallenge;
    std::optional<QString> m_totpSession;
    SingleFlight<int, Authenticated> m_refreshInFlight;
    // Counts sign-outs, so a renewal that outlives one neither stores nor publishes.
    int m_signOuts = 0;
    bool m_refreshWhenOnline = false;
};

// Disposed when nobody watches it.
extern const AsyncNotifierProvider<AuthNotifier> authProvider;

} // namespace korvo
