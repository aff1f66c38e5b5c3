#pragma once
// What the HTTP clients use of the session: the ID token, a forced renewal
// and a forced sign-out. The clients hold the session only through this
// interface (clients/clientsteps.h), so signing in, renewing and signing out
// do not rebuild them; the sign-in feature implements it.

#include "core/network/appexception.h"

#include <QCoroTask>
#include <QString>

#include <exception>

namespace korvo {

class AuthTokenController {
public:
    virtual ~AuthTokenController() = default;
    // The ID token, renewed first when it expires within 60 s. Fails with
    // AuthException when nobody is signed in or the identity provider
    // refuses the renewal; a renewal that could not reach the identity
    // provider fails with reason `unreachable` (or a network failure), which
    // callers tell apart from a refusal.
    virtual QCoro::Task<QString> getIdToken() = 0;
    // A freshly renewed ID token; fails like getIdToken.
    virtual QCoro::Task<QString> forceRefresh() = 0;
    // Signs the session out (not by the user's choice) because the backend
    // no longer accepts it; the sign-in screen then says the session expired.
    virtual QCoro::Task<> forceLogout() = 0;
};

// Whether a failure of getIdToken or forceRefresh means the identity provider
// could not be reached (so the session must be kept), rather than a refusal.
[[nodiscard]] bool isUnreachableFailure(const std::exception_ptr &error);

// The controller while no session exists: every token request fails with
// AuthException "Not authenticated".
class SignedOutTokenController final : public AuthTokenController {
public:
    QCoro::Task<QString> getIdToken() override;
    QCoro::Task<QString> forceRefresh() override;
    QCoro::Task<> forceLogout() override;
};

} // namespace korvo
