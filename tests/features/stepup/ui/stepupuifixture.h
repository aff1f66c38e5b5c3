#pragma once
// The step-up views against a fake backend on loopback: a step-up client on
// a real HTTP client, the step-up clock and the timers on a virtual clock,
// and a fake passkey bridge (unavailable until the test says otherwise), all
// handed to a provider container.

#include "clock/virtualclock.h"
#include "core/kernel/container.h"
#include "core/kernel/nextturn.h"
#include "core/passkeys/passkeybridge.h"
#include "features/stepup/data/stepupclient.h"
#include "features/stepup/state/stepupproviders.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "passkeys/fakepasskeybridge.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>

#include <functional>
#include <memory>

namespace korvo::test {

using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;
using korvo::testing::always;
using korvo::testing::spinUntil;
using korvo::testing::waitUntil;
using korvo::testing::FakePasskeyBridge;

inline QJsonObject json(const char *text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

class StepUpUiFixture : public ::testing::Test {
protected:
    StepUpUiFixture()
    {
        clock.installAsDefault();
        EXPECT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000}, {}, clock);
        client = std::make_shared<TolvanStepUpClient>(http);
        bridge = std::make_shared<FakePasskeyBridge>();
        bridge->available = false;
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanStepUpClientProvider, client),
            overrideWithValue(stepUpClockProvider, std::function<QDateTime()>([this] { return clock.nowUtc(); })),
            overrideWithValue(passkeyBridgeProvider, std::shared_ptr<PasskeyBridge>(bridge)),
        });
    }
    ~StepUpUiFixture() override
    {
        server.setHoldAnswers(false);
        server.releaseHeld();
        settle();
        container->dispose();
        // A poll still in flight ends here, while the clock its transfer
        // timers run on is alive, not at the application's exit.
        server.close();
        settle();
    }

    // Until the loopback answers are in and no queued work is left.
    static void settle() { (void)korvo::testing::settleUntilQuiet(); }
    [[nodiscard]] int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path ? 1 : 0;
        return n;
    }

    korvo::testing::VirtualClock clock;
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<TolvanStepUpClient> client;
    std::shared_ptr<FakePasskeyBridge> bridge;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace korvo::test
