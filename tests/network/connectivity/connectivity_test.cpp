/*
 * Checks how connectivity is judged, from Qt's reachability values and the kernel's routing tables
 * up to the online status that a provider container publishes. The first tests call plain
 * functions with tables of inputs, and one asks the real Qt service on whatever machine runs the
 * tests. The fixture tests put a fake service into the container, listen to the online status and
 * record every state it goes through. There the order matters: the first check has to answer
 * before changes count, and a failed check ends the stream. Results that arrive in a later turn
 * need runPendingTurns before they can be seen.
 */
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/connectivity/qtconnectivityservice.h"
#include "core/connectivity/routewatcher.h"
#include "core/kernel/nextturn.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::AsyncValue;
using korvo::ConnectivityResult;
using korvo::onlineStatusProvider;
using korvo::testing::FakeConnectivityService;
using R = ConnectivityResult;

namespace {

// The error is stored as an exception pointer, so it has to be rethrown to read its text. No error
// gives std::nullopt, which keeps it apart from an error with an empty message.
std::optional<QString> errorText(const AsyncValue<bool> &value)
{
    if (!value.hasError())
        return std::nullopt;
    try {
        std::rethrow_exception(value.error());
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    }
}

// One result other than none is enough, as {none, mobile} shows. An empty list counts as offline.
TEST(ConnectivityTest, IsOnlineWhenAnyResultIsNotNone)
{
    struct Case {
        QList<R> results;
        bool online;
    };
    const std::vector<Case> cases = {
        {{R::wifi, R::vpn}, true},
        {{R::none}, false},
        {{}, false},
        {{R::ethernet}, true},
        {{R::none, R::mobile}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(korvo::isOnline(c.results), c.online) << c.results.size();
}

// Disconnected wins over the medium, so a WiFi medium without a connection is still none. Local
// and Site reachability keep their medium. An unknown state maps to other, which isOnline counts
// as online: missing knowledge does not put the application offline.
TEST(ConnectivityTest, QtReachabilityMapsToResults)
{
    using Reach = QNetworkInformation::Reachability;
    using Medium = QNetworkInformation::TransportMedium;
    using korvo::QtConnectivityService;
    EXPECT_EQ(QtConnectivityService::resultsFor(Reach::Disconnected, Medium::WiFi), QList<R>{R::none});
    EXPECT_EQ(QtConnectivityService::resultsFor(Reach::Online, Medium::WiFi), QList<R>{R::wifi});
    EXPECT_EQ(QtConnectivityService::resultsFor(Reach::Local, Medium::Ethernet), QList<R>{R::ethernet});
    EXPECT_EQ(QtConnectivityService::resultsFor(Reach::Site, Medium::Cellular), QList<R>{R::mobile});
    EXPECT_EQ(QtConnectivityService::resultsFor(Reach::Online, Medium::Unknown), QList<R>{R::other});
    EXPECT_EQ(QtConnectivityService::resultsFor(Reach::Unknown, Medium::Unknown), QList<R>{R::other});
}

// The routing tables as the kernel writes them: a default route that is up
// counts, one that rejects or runs over the loopback does not, and a broken
// line is skipped.
TEST(ConnectivityTest, ADefaultRouteIsAnyUpRouteOutOfTheMachine)
{
    constexpr auto header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const struct {
        const char *name;
        QByteArray table;
        bool route;
    } ipv4[] = {
        {"empty", "", false},
        {"header alone", header, false},
        {"default via a gateway",
         QByteArray(header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                              "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         true},
        {"only the local network",
         QByteArray(header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
        {"default route down", QByteArray(header) + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
         false},
        {"default reject route",
         QByteArray(header) + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"broken line, then a default route",
         QByteArray(header) + "eth0\t00000000\n"
                              "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0",
         true},
        {"flags not a number", QByteArray(header) + "eth0\t00000000\t010200C0\tzz\t0\t0\t0\t00000000\t0\t0\t0\n",
         false},
    };
    for (const auto &c : ipv4)
        EXPECT_EQ(korvo::hasDefaultRouteIpv4(c.table), c.route) << c.name;

    // An IPv6 address appears in the table as 32 hex digits without colons. All zeros with the
    // prefix length 00 is the default destination.
    const QByteArray zero(32, '0');
    // The flags are the ninth column. 00200200 contains the reject bit 0200 and lacks the up bit,
    // and its device is the loopback. 00000003 is up with a gateway. Prefix lengths are
    // hexadecimal too, so 40 means 64 bits, a network and not a default route.
    const struct {
        const char *name;
        QByteArray table;
        bool route;
    } ipv6[] = {
        {"the loopback's reject default", zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200 lo\n",
         false},
        {"default via a router", "fd000000000000000000000000000000 40 " + zero + " 00 " + zero
                                     + " 00000100 00000001 00000000 00000001 eth0\n" + zero + " 00 " + zero
                                     + " 00 fd000000000000000000000000000001 00000400 00000005 00000000 00000003 eth0\n",
         true},
        {"only link-local", "fe800000000000000000000000000000 40 " + zero + " 00 " + zero
                                + " 00000100 00000002 00000000 00000001 eth0\n",
         false},
        {"truncated", zero + " 00 " + zero, false},
    };
    for (const auto &c : ipv6)
        EXPECT_EQ(korvo::hasDefaultRouteIpv6(c.table), c.route) << c.name;
}

// Whatever this machine's network, the real service answers at once, with a
// value or with a ConnectivityError, never leaving the stream loading.
TEST(ConnectivityTest, QtServiceCheckSettles)
{
    korvo::QtConnectivityService service;
    const auto check = service.checkConnectivity();
    ASSERT_TRUE(check.isSettled());
    // Which branch runs depends on the machine, and both are valid outcomes. A value is a list of
    // exactly one result, as resultsFor gives.
    if (check.hasError())
        EXPECT_THROW(std::rethrow_exception(check.error()), korvo::ConnectivityError);
    else
        EXPECT_EQ(check.value().size(), 1);
}

// Holds a container whose connectivity service is the fake. A test prepares the fake, calls
// start() to subscribe, and then compares the recorded states.
class OnlineStatusTest : public ::testing::Test {
protected:
    void start()
    {
        m_subscription = m_container.listen(
            onlineStatusProvider, [this](const AsyncValue<bool> &next) { m_seen.push_back(next); }, true);
    }
    // Leaves out loading and error states, even an error state that still carries the last value,
    // so the list shows only the values that were really emitted.
    [[nodiscard]] std::vector<bool> values() const
    {
        std::vector<bool> out;
        for (const auto &v : m_seen)
            if (!v.isLoading() && !v.hasError())
                out.push_back(v.value());
        return out;
    }
    [[nodiscard]] AsyncValue<bool> current() { return m_container.read(onlineStatusProvider); }

    // Declared before the container, whose initialiser takes this pointer for the override. The
    // subscription follows the container and is therefore destroyed before it.
    std::shared_ptr<FakeConnectivityService> m_fake = std::make_shared<FakeConnectivityService>();
    korvo::ProviderContainer m_container{{korvo::overrideWithValue(
        korvo::connectivityProvider, std::static_pointer_cast<korvo::ConnectivityService>(m_fake))}};
    korvo::Subscription m_subscription;
    std::vector<AsyncValue<bool>> m_seen;
};

// The four sets give true, true, true, false: equal neighbours are not merged. The single check
// shows that changes are used as delivered and do not cause a new check.
TEST_F(OnlineStatusTest, EmitsTheCheckThenEveryChangeWithRepeats)
{
    m_fake->answerCheck({R::wifi, R::vpn});
    start();
    m_fake->change({R::wifi, R::ethernet});
    m_fake->change({R::ethernet}); // wifi lost, ethernet still up
    m_fake->change({R::none});
    EXPECT_EQ(values(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(m_fake->checks(), 1);
}

// A change that arrives during the first check is neither lost nor shown early. It is held back
// and follows the check's own result, hence true and then false.
TEST_F(OnlineStatusTest, LoadingUntilTheFirstCheckAnswersAndChangesWaitForIt)
{
    m_fake->holdChecks();
    start();
    EXPECT_TRUE(current().isLoading());
    EXPECT_FALSE(current().hasValue());
    m_fake->change({R::none});
    EXPECT_TRUE(current().isLoading());
    m_fake->answerCheck({R::wifi});
    // Lets the answer and the waiting change through; both are delivered in a later turn.
    korvo::runPendingTurns();
    EXPECT_EQ(values(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(current().value());
}

TEST_F(OnlineStatusTest, FailedFirstCheckEndsTheStream)
{
    m_fake->holdChecks();
    start();
    m_fake->failCheck(u"no backend"_s);
    korvo::runPendingTurns();
    EXPECT_EQ(errorText(current()), u"no backend"_s);
    // The service reports a connection again, but the stream has ended, so the error stays and no
    // value is recorded.
    m_fake->change({R::wifi});
    EXPECT_TRUE(current().hasError());
    EXPECT_TRUE(values().empty());
}

TEST_F(OnlineStatusTest, ChangeFailureIsAMomentaryErrorState)
{
    // No check result was prepared; the fake then answers as online, which is the first true
    // below.
    start();
    m_fake->failChanges(u"monitor lost"_s);
    EXPECT_EQ(errorText(current()), u"monitor lost"_s);
    EXPECT_TRUE(current().value()); // the last value stays beside the error
    m_fake->change({R::none});
    EXPECT_FALSE(current().hasError());
    // The error state in between still held true but is not counted, otherwise the list would have
    // three entries.
    EXPECT_EQ(values(), (std::vector<bool>{true, false}));
}

TEST_F(OnlineStatusTest, DisposalStopsListeningToTheService)
{
    start();
    EXPECT_TRUE(m_fake->hasListeners());
    m_subscription.close();
    // Closing the last subscription does not dispose of the provider at once; that happens in a
    // later turn.
    korvo::runPendingTurns();
    EXPECT_FALSE(m_container.exists(onlineStatusProvider));
    m_fake->change({R::none});
    EXPECT_EQ(values(), std::vector<bool>{true});
    EXPECT_FALSE(m_fake->hasListeners());
}

} // namespace
