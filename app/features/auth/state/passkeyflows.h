#pragma once
// Passkey sign-in of the session, with its optional second step (an
// authenticator code). Runs on the notifier's state (AuthNotifier, whose
// public methods call it); the session's restore at start uses the ceremony
// too when the user switched passkey sign-in on.

#include "core/kernel/notifiercore.h"
#include "domain/entities/authstate.h"
#include "features/auth/data/bffresults.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class AuthNotifier;
class PasskeyBridge;

class PasskeyFlows {
public:
    static QCoro::Task<> loginWithPasskey(AuthNotifier &auth);
    // Does nothing without an open code step.
    static QCoro::Task<> completePasskeyTotp(AuthNotifier &auth, QString code);

    // Asks the backend for a challenge, the platform for the credential and
    // the backend for the session: Authenticated (stored) or the code step.
    // Throws the flow's failures. `call` is the guard of the caller.
    static QCoro::Task<AuthState> passkeyCeremony(AuthNotifier &auth, AliveGuard call,
                                                  std::shared_ptr<PasskeyBridge> bridge);

private:
    static QCoro::Task<AuthState> applyPasskeyResult(AuthNotifier &auth, AliveGuard call, PasskeyLoginResult result);
    static QCoro::Task<std::optional<QString>> deviceIdOrNull(AuthNotifier &auth);
};

} // namespace korvo
