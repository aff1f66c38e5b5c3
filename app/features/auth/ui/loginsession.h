#pragma once
// The session operations that the sign-in screen calls. The screen's view
// model talks to this interface; in the app it forwards to the session
// notifier, in tests to a recording fake.

#include "features/auth/data/authservice.h"
#include "features/auth/data/bffresults.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace korvo {
class ProviderContainer;
}

namespace korvo::auth {

class LoginSession {
public:
    virtual ~LoginSession() = default;
    virtual QCoro::Task<> loginWithPassword(QString email, QString password) = 0;
    virtual QCoro::Task<> loginWithIdp(QString providerName, QString loginHint) = 0;
    virtual QCoro::Task<> loginWithPasskey() = 0;
    virtual QCoro::Task<> loginDemo() = 0;
    virtual QCoro::Task<> completeNewPassword(QString newPassword) = 0;
    virtual QCoro::Task<> completePasskeyTotp(QString code) = 0;
    virtual void cancelPasskeyTotp() = 0;
    // Whether the backend accepted the request.
    virtual QCoro::Task<bool> sendPasswordResetLink(QString email) = 0;
    virtual QCoro::Task<InviteResult> completeInvite(QString email, QString token, QString newPassword) = 0;
    virtual QCoro::Task<PasswordResetResult> resetPassword(QString email, QString code, QString newPassword) = 0;
};

// The operations of the session notifier (authProvider) of `container`,
// looked up at each call.
[[nodiscard]] std::unique_ptr<LoginSession> notifierLoginSession(ProviderContainer &container);

} // namespace korvo::auth
