#pragma once
// The password, demo, new-password, browser, reset and invitation sign-in
// flows of the session. Each runs on the notifier's state (AuthNotifier, whose
// public methods call them) and ends in it: AuthLoading first, then
// Authenticated, a challenge state, the session put back, or the flow's
// failure as the error state. A sign-in started later (or a rebuild)
// overtakes a running one, whose answer is then dropped.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/notifiercore.h"
#include "domain/entities/authstate.h"
#include "features/auth/data/authservice.h"
#include "features/auth/data/authtokens.h"
#include "features/auth/data/bffresults.h"

#include <QCoroTask>
#include <QString>

namespace korvo {

class AuthNotifier;

class AuthFlows {
public:
    static QCoro::Task<> loginWithPassword(AuthNotifier &auth, QString email, QString password);
    static QCoro::Task<> loginDemo(AuthNotifier &auth);
    // Does nothing without a pending new-password challenge.
    static QCoro::Task<> completeNewPassword(AuthNotifier &auth, QString newPassword);
    static QCoro::Task<> loginWithIdp(AuthNotifier &auth, QString identityProviderName, QString loginHint);
    static QCoro::Task<bool> sendPasswordResetLink(AuthNotifier &auth, QString email);
    static QCoro::Task<PasswordResetResult> resetPassword(AuthNotifier &auth, QString email, QString code,
                                                          QString newPassword);
    static QCoro::Task<InviteResult> completeInvite(AuthNotifier &auth, QString email, QString token,
                                                    QString newPassword);

    // The session of a new token set, saved, with the demo identity recorded
    // when asked and `call` (the flow's guard) still counts; the caller sets
    // the method and the state.
    static QCoro::Task<Authenticated> storeSession(AuthNotifier &auth, AliveGuard call, AuthTokens tokens,
                                                   bool recordDemoIdentity);

private:
    static QCoro::Task<> signInWithPassword(AuthNotifier &auth, AliveGuard call, QString email, QString password);
    static QCoro::Task<> recordNativeDemoIdentity(AuthNotifier &auth, AliveGuard call, QString idToken);
    // The sign-in with a new password after an accepted reset or invitation;
    // true when it ended signed in, else `captured` is put back.
    static QCoro::Task<bool> signInAfterPasswordSet(AuthNotifier &auth, AliveGuard call, QString email,
                                                    QString newPassword, QString context,
                                                    AsyncValue<AuthState> captured);
    static void restore(AuthNotifier &auth, const AsyncValue<AuthState> &captured);
};

} // namespace korvo
