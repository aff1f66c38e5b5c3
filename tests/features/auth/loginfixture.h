/*
 * Drives a real LoginViewModel against a ProviderContainer in which both the session state and the
 * session operations are replaced. A test calls open(), acts on the model, then looks at
 * ops->calls, asked and navigations. In the other direction, become() and fail() push a state
 * through authProvider and run the queued turns, so the model has reacted when they return. The
 * recorder never changes the session, so a test that wants a busy or failed state after an action
 * sets it itself. ops follows the newest screen, while asked and navigations gather from each
 * screen of the test.
 */
#pragma once
// The sign-in view model among fakes: a fixed session whose state the test
// sets, and a recording stand-in for the session's operations with
// scriptable answers.

#include "core/config/configproviders.h"
#include "core/kernel/providers.h"
#include "features/auth/ui/loginsession.h"
#include "features/auth/ui/loginviewmodel.h"

#include "auth/fixedsession.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace korvo::testing {

using namespace Qt::StringLiterals;

// Records each call as one line ("password ada@plant.example s3cret").
class RecordingLoginSession final : public auth::LoginSession {
public:
    QStringList calls;
    bool linkSent = true;
    InviteResult inviteResult = InviteResult::ok;
    PasswordResetResult resetResult = PasswordResetResult::ok;

    QCoro::Task<> loginWithPassword(QString email, QString password) override
    {
        // Arguments are joined as they come, untrimmed, so a password that starts with a space
        // shows as two spaces in a row.
        calls << u"password "_s + email + u" "_s + password;
        co_return;
    }
    QCoro::Task<> loginWithIdp(QString providerName, QString loginHint) override
    {
        calls << u"idp "_s + providerName + u" "_s + loginHint;
        co_return;
    }
    QCoro::Task<> loginWithPasskey() override
    {
        calls << u"passkey"_s;
        co_return;
    }
    QCoro::Task<> loginDemo() override
    {
        calls << u"demo"_s;
        co_return;
    }
    QCoro::Task<> completeNewPassword(QString newPassword) override
    {
        calls << u"new password "_s + newPassword;
        co_return;
    }
    QCoro::Task<> completePasskeyTotp(QString code) override
    {
        calls << u"code "_s + code;
        co_return;
    }
    void cancelPasskeyTotp() override { calls << u"cancel code"_s; }
    QCoro::Task<bool> sendPasswordResetLink(QString email) override
    {
        calls << u"reset link "_s + email;
        // Read when the call runs, so a test can change the answer between two calls on one
        // screen.
        co_return linkSent;
    }
    QCoro::Task<InviteResult> completeInvite(QString email, QString token, QString newPassword) override
    {
        calls << u"invite "_s + email + u" "_s + token + u" "_s + newPassword;
        co_return inviteResult;
    }
    QCoro::Task<PasswordResetResult> resetPassword(QString email, QString code, QString newPassword) override
    {
        calls << u"reset "_s + email + u" "_s + code + u" "_s + newPassword;
        co_return resetResult;
    }
};

// A fixed session that can also fail, keeping the state it carried.
class ScriptedSession final : public FixedSession {
public:
    using FixedSession::FixedSession;
    // The last state stays readable under the error, for example NewPasswordRequired below a
    // refused password.
    void fail(std::exception_ptr error) { setState(AsyncValue<AuthState>::errorAfter(state(), std::move(error))); }
};

class LoginFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The models are attached to the container, so they go before it is disposed.
        screens.clear();
        container->dispose();
    }

    // A sign-in screen's view model with the route's `arguments`, attached;
    // `settle` runs the queued turns after.
    auth::LoginViewModel &open(const QVariantMap &arguments = {}, bool settle = true)
    {
        auto model = std::make_unique<auth::LoginViewModel>();
        // Arguments are set by property name. Qt would turn an unknown name into a dynamic
        // property without complaint, so the keys must match the model's properties.
        for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
            model->setProperty(it.key().toUtf8().constData(), it.value());
        auto recorder = std::make_unique<RecordingLoginSession>();
        // Taken before the move: the model owns the recorder afterwards, and the pointer is good
        // only while that screen lives.
        ops = recorder.get();
        model->setSession(std::move(recorder));
        model->setConfirm([this](modal::KorvoConfirmSpec spec) -> QCoro::Task<bool> {
            asked.append(spec);
            co_return confirmAnswer;
        });
        QObject::connect(model.get(), &auth::LoginViewModel::navigate, model.get(),
                         [this](const QString &location) { navigations << location; });
        model->attachTo(*container);
        // Pass false when opening from a navigate handler, which already runs inside a turn.
        if (settle)
            runPendingTurns();
        screens.push_back(std::move(model));
        return *screens.back();
    }

    // The cast holds because the container overrides authProvider with a ScriptedSession.
    ScriptedSession &session() { return static_cast<ScriptedSession &>(container->read(authProvider.notifier())); }
    void become(AuthState state)
    {
        session().become(std::move(state));
        runPendingTurns();
    }
    void fail(std::exception_ptr error)
    {
        session().fail(std::move(error));
        runPendingTurns();
    }

    // The override reads this when the provider is evaluated, so set it before open().
    bool harness = false;
    std::unique_ptr<ProviderContainer> container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWith(authProvider, [] { return std::make_unique<ScriptedSession>(Unauthenticated{}); }),
        overrideWith(runningUnderTestHarnessProvider, [this](Ref &) { return harness; }),
    });
    // Held by pointer so that references returned by open() survive the vector's growth.
    std::vector<std::unique_ptr<auth::LoginViewModel>> screens;
    RecordingLoginSession *ops = nullptr;
    QList<modal::KorvoConfirmSpec> asked;
    bool confirmAnswer = true;
    QStringList navigations;
};

} // namespace korvo::testing
