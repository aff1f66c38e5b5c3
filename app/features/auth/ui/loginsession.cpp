/*
 * Passes each sign-in operation on to the session notifier that a provider container supplies. The
 * adapter keeps no session state of its own: it looks the notifier up, moves the arguments into
 * the call and hands back the notifier's task. Results and failures therefore reach the caller
 * just as that task delivers them.
 */
#include "loginsession.h"

#include "features/auth/state/authnotifier.h"

namespace korvo::auth {

namespace {

class NotifierLoginSession final : public LoginSession {
public:
    explicit NotifierLoginSession(ProviderContainer &container)
        : m_container(container)
    {
    }

    QCoro::Task<> loginWithPassword(QString email, QString password) override
    {
        // This is a plain function, not a coroutine: the notifier is called at once, and the
        // caller receives its task without a wrapper around it.
        return notifier().loginWithPassword(std::move(email), std::move(password));
    }
    QCoro::Task<> loginWithIdp(QString providerName, QString loginHint) override
    {
        return notifier().loginWithIdp(std::move(providerName), std::move(loginHint));
    }
    QCoro::Task<> loginWithPasskey() override { return notifier().loginWithPasskey(); }
    QCoro::Task<> loginDemo() override { return notifier().loginDemo(); }
    QCoro::Task<> completeNewPassword(QString newPassword) override
    {
        return notifier().completeNewPassword(std::move(newPassword));
    }
    QCoro::Task<> completePasskeyTotp(QString code) override
    {
        return notifier().completePasskeyTotp(std::move(code));
    }
    // The one operation without a task; it has returned by the time the caller goes on.
    void cancelPasskeyTotp() override { notifier().cancelPasskeyTotp(); }
    QCoro::Task<bool> sendPasswordResetLink(QString email) override
    {
        return notifier().sendPasswordResetLink(std::move(email));
    }
    QCoro::Task<InviteResult> completeInvite(QString email, QString token, QString newPassword) override
    {
        return notifier().completeInvite(std::move(email), std::move(token), std::move(newPassword));
    }
    QCoro::Task<PasswordResetResult> resetPassword(QString email, QString code, QString newPassword) override
    {
        return notifier().resetPassword(std::move(email), std::move(code), std::move(newPassword));
    }

private:
    // Read again for each call, so no notifier reference is held between operations.
    AuthNotifier &notifier() { return m_container.read(authProvider.notifier()); }

    // Borrowed, not owned: the container has to outlive this session object.
    ProviderContainer &m_container;
};

} // namespace

std::unique_ptr<LoginSession> notifierLoginSession(ProviderContainer &container)
{
    return std::make_unique<NotifierLoginSession>(container);
}

} // namespace korvo::auth
