#pragma once
// A platform authenticator for tests: it answers as the test sets it and
// records what it was asked.

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "core/passkeys/passkeybridge.h"

#include <QJsonObject>
#include <QList>

#include <exception>
#include <functional>

namespace korvo::testing {

class FakePasskeyBridge final : public PasskeyBridge {
public:
    bool available = true;
    // When set, the availability answer waits until it settles.
    Future<bool> availability;
    // A sign-in prompt's answer: the credential, or a throw
    // (PasskeyCancelledException, ...).
    std::function<QJsonObject()> ceremony = [] { return QJsonObject{{QStringLiteral("id"), QStringLiteral("cred-1")}}; };
    // Prompts answer on the next turn instead of at once.
    bool answerOnNextTurn = false;
    // Thrown by a registration when set.
    std::exception_ptr failure;

    int availabilityAsked = 0;
    int prompts = 0;
    QList<QJsonObject> registered; // the creation options of each registration

    QCoro::Task<bool> isPlatformAuthenticatorAvailable() override
    {
        ++availabilityAsked;
        if (availability.isValid())
            co_return co_await availability;
        co_return available;
    }
    QCoro::Task<QJsonObject> authenticate(QJsonObject) override
    {
        ++prompts;
        if (answerOnNextTurn)
            co_await nextTurnAwaitable();
        co_return ceremony();
    }
    QCoro::Task<QJsonObject> registerCredential(QJsonObject creationOptions) override
    {
        registered.append(creationOptions);
        if (failure)
            std::rethrow_exception(failure);
        co_return QJsonObject{{QStringLiteral("id"), QStringLiteral("cred-1")},
                              {QStringLiteral("type"), QStringLiteral("public-key")}};
    }
};

} // namespace korvo::testing
