// The freshness readout over the real data socket and live sync, against a
// loopback peer that pings and then hangs: the readout follows the feed.
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/clientsteps.h"
#include "data/signals/datafeedstatus.h"
#include "data/signals/paneldeliverysignal.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/socket/datalivesync.h"
#include "data/sitedata/socket/datasocketprovider.h"
#include "domain/session/sessiontoken.h"
#include "data/alerts/activealertsprovider.h"
#include "dashboard_state/freshness/freshnessnotifier.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "websocket/fakewebsocketserver.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using ds::ConnectionStatus;
using namespace Qt::StringLiterals;

namespace {

// This is both the interval handed to the config and the step the clock is moved by, so two
// intervals are 10 000 ms of virtual time.
constexpr qint64 pingMs = 5'000;

TEST(LiveFeedFreshness, AHungBackendLeavesLiveWithinTwoPingIntervals)
{
    FakeWebSocketServer server;
    ASSERT_TRUE(server.listen());
    auto clock = std::make_shared<VirtualClock>();
    clock->installAsDefault();
    auto network = std::make_shared<FakeConnectivityService>();
    auto session = std::make_shared<FakeAuthTokenController>(u"tok"_s);
    const std::shared_ptr<const AppConfig> config = std::make_shared<FixedConfig>(
        u"http://127.0.0.1:%1/"_s.arg(server.port()), u"p"_s, u"t"_s, u"s"_s, pingMs);
    auto container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideClock(clock),
        overrideWithValue(appConfigProvider, config),
        overrideWithValue(authTokenControllerProvider, std::shared_ptr<AuthTokenController>(session)),
        overrideWith(sessionIdTokenProvider, [](Ref &) { return std::optional<QString>(u"tok"_s); }),
        overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
        overrideWith(activeAlertsProvider, [](Ref) -> QCoro::Task<QList<Alert>> { co_return QList<Alert>{}; }),
        overrideWithValue(siteDashboardsProvider, SiteDashboards{}),
    });
    container->read(currentClientIdProvider.notifier()).set(u"north"_s);
    // These subscriptions stay open for the whole test and are dropped by hand at the end, before
    // the container they were taken from.
    std::vector<Subscription> subs;
    // As the shell keeps them.
    subs.push_back(container->listen(dataLiveSyncProvider, [](const AsyncValue<void> &) {}));
    subs.push_back(container->listen(freshnessProvider, [](const Freshness &) {}));
    // The readout is read again from the container at each call, so a value from before a clock
    // step is never compared.
    const auto status = [&] { return container->read(freshnessProvider).status; };
    // The socket is a real one on loopback, so coming up takes turns of the event loop rather than
    // virtual time; hence a wait and not a clock step.
    ASSERT_TRUE(waitUntil([&] { return container->read(dataFeedStatusProvider) == std::optional<bool>(true); },
                          u"the data feed up"_s));
    container->read(panelDeliverySignalProvider.notifier()).bump();
    ASSERT_EQ(status(), ConnectionStatus::Live);

    // The backend pings every interval: the feed stays up however long.
    int pings = 0;
    // The handler counts events of whatever type, and starts at zero only after the feed is up.
    LiveSubscription heard = container->read(dataSocketProvider)->events().listen([&](const DataSocketEvent &) { ++pings; });
    // Six steps of 5 000 ms make 30 s, three times the silence that is allowed later, so only the
    // pings can explain a readout that is still Live.
    for (int i = 1; i <= 6; ++i) {
        clock->advance(pingMs);
        server.sendToAll(uR"({"type":"ping"})"_s);
        // Each ping must be heard before the clock moves on. Otherwise two steps could pass with
        // no ping taken in, and the feed would look hung for 10 000 ms.
        ASSERT_TRUE(waitUntil([&] { return pings == i; }, u"ping %1 heard"_s.arg(i)));
    }
    EXPECT_EQ(status(), ConnectionStatus::Live) << "30 s of pings";

    // Then it hangs: connections stay open, nothing more arrives, new
    // handshakes get no answer.
    server.freeze();
    // The last ping was heard with no clock step after it, so this puts the silence at 9 999 ms,
    // one short of the limit.
    clock->advance(2 * pingMs - 1);
    settleUntilQuiet();
    EXPECT_EQ(status(), ConnectionStatus::Live);
    // The silence reaches exactly 10 000 ms here, which pins the limit to the millisecond together
    // with the check before it.
    clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return status() != ConnectionStatus::Live; }, u"the readout off Live"_s));
    EXPECT_EQ(status(), ConnectionStatus::Stale);
    // The feed must report a definite false; an empty optional would mean it has no answer yet and
    // would fail here.
    EXPECT_EQ(container->read(dataFeedStatusProvider), std::optional<bool>(false));

    // The reconnects find nobody answering; the readout stays off "Live".
    for (int i = 0; i < 20; ++i) {
        // Small steps with settling in between let a timer set by one reconnect attempt come due
        // in a later step; one jump of 20 s would not run the attempts one after another.
        clock->advance(1'000);
        settleUntilQuiet();
        ASSERT_NE(status(), ConnectionStatus::Live) << "after " << i + 1 << " s more";
    }

    // Listeners go first, then the container, and the last settling lets what they left behind
    // finish while the server and the clock still exist.
    heard.close();
    subs.clear();
    container.reset();
    settleUntilQuiet();
}

} // namespace
