/*
 * Runs the security providers against a loopback HTTP server and recording fakes, so that tests
 * can check both the state and the requests behind it. A test sets overviewStatus and
 * overviewBody, calls start() to build the container and load the overview, acts through
 * notifier(), then reads state() and the request log. Derived fixtures extend overrides() and may
 * build the container themselves. TearDown() needs a container to exist by then.
 */
#pragma once
// The security state among fakes: the backend on a loopback fake server, a
// passkey bridge and a passkey-login preference that record what they are
// asked, and the view-as session.

#include "core/kernel/providers.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "features/security/data/securityclient.h"
#include "features/security/state/securityoverview.h"

#include "passkeys/fakepasskeyloginpreference.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "passkeys/fakepasskeybridge.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvo::testing {

using namespace Qt::StringLiterals;

class SecurityFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // Status and body are read at each request, so a test can change them between two reads.
        server.on("GET", u"/me/security"_s, [this](const RecordedRequest &) {
            ScriptedResponse response;
            response.status = overviewStatus;
            response.body = overviewBody;
            return response;
        });
        server.setFallback([](const RecordedRequest &) { return ScriptedResponse{200, {}, "{}"}; });
    }
    // What the test started runs out before the container and the server go.
    void TearDown() override
    {
        // Work under way may still use the container, so it settles first. The second wait lets
        // what the disposal itself sets off run out.
        settleUntilQuiet();
        overview = Subscription();
        container->dispose();
        settleUntilQuiet();
    }

    // Needs the server to be listening, as the client takes its base URL here. The empty chain
    // means no retries, so a failed read counts once in reads().
    [[nodiscard]] virtual std::vector<Override> overrides()
    {
        return {
            overrideWithValue(tolvanSecurityClientProvider,
                              std::make_shared<TolvanSecurityClient>(HttpClient::create(
                                  server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, defaultTimerFactory()))),
            overrideWithValue(passkeyBridgeProvider, std::shared_ptr<PasskeyBridge>(bridge)),
            overrideWithValue(passkeyLoginPreferenceProvider, std::shared_ptr<PasskeyLoginPreference>(preference)),
        };
    }

    // Makes the container and lets a view watch the overview until it loaded.
    void start()
    {
        container = std::make_unique<ProviderContainer>(overrides());
        overview = container->listen(securityOverviewProvider, [](const AsyncValue<SecurityOverview> &) {});
        // A failed read also ends the loading, so start() returns with an error in state() when
        // the status is set to fail.
        ASSERT_TRUE(waitUntil([this] { return !state().isLoading(); }, u"the overview read"_s));
    }

    [[nodiscard]] AsyncValue<SecurityOverview> state() { return container->read(securityOverviewProvider); }
    // The reference is good only as long as the current container.
    [[nodiscard]] SecurityOverviewNotifier &notifier()
    {
        return container->read(securityOverviewProvider.notifier());
    }
    void viewAs(bool actionsAllowed)
    {
        container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, actionsAllowed));
    }
    [[nodiscard]] qsizetype reads() const { return count("GET"); }
    // Whatever is not a GET counts as a write: one GET and two POSTs give 3 - 1 = 2.
    [[nodiscard]] qsizetype writes() const { return server.requests().size() - reads(); }
    [[nodiscard]] qsizetype count(const QByteArray &method) const
    {
        qsizetype n = 0;
        for (const RecordedRequest &request : server.requests())
            n += request.method == method ? 1 : 0;
        return n;
    }
    [[nodiscard]] QList<RecordedRequest> sent(const QByteArray &method, const QString &path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : server.requests()) {
            if (request.method == method && request.path == path)
                out.append(request);
        }
        return out;
    }

    // Declared first and so destroyed last, after the container whose client talks to it.
    FakeHttpServer server;
    int overviewStatus = 200;
    QByteArray overviewBody = "{}";
    std::shared_ptr<FakePasskeyBridge> bridge = std::make_shared<FakePasskeyBridge>();
    std::shared_ptr<FakePasskeyLoginPreference> preference = std::make_shared<FakePasskeyLoginPreference>();
    std::unique_ptr<ProviderContainer> container;
    Subscription overview;
};

} // namespace korvo::testing
