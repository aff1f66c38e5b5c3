// The link stream over the host plug-in's channels: the starting link first,
// later links in order, and listening only while someone listens.
#include "core/deeplinks/deeplinkproviders.h"
#include "core/deeplinks/deeplinkresolver.h"
#include "router/locatedtarget.h"
#include "settle/settle.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

// Readable failure messages for lists of texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
// Closes the Qt namespace around PrintTo, which googletest finds by argument-dependent lookup;
// that is why it has to stand in the same namespace as QString.
QT_END_NAMESPACE

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::LocatedTarget;
using korvo::testing::located;
namespace ch = korvo::channel;

namespace {

// The host's deep-link plug-in as the application sees it, on a hub whose
// deliveries are queued on the event loop like the host's.
class FakeDeepLinkHost {
public:
    // With serveMethods false no handler is set on the method channel, so asking for the starting
    // link fails, while the event channel is served either way.
    explicit FakeDeepLinkHost(bool serveMethods = true)
    {
        if (serveMethods) {
            ch::MethodChannel(hub.hostSide(), deepLinkMethodChannel)
                .setCallHandler([this](const ch::MethodCall &call, ch::MethodResponder responder) {
                    if (call.method != "getInitialLink")
                        return responder.notImplemented();
                    ++initialCalls;
                    // The exchange hands the starting link out once and leaves an empty value
                    // behind, so a second question would not get the same link again.
                    responder.success(std::exchange(initial, ch::Value()));
                });
        }
        ch::EventChannel(hub.hostSide(), deepLinkEventChannel)
            .setStreamHandler(ch::EventChannel::StreamHandler{
                [this](const ch::Value &, std::unique_ptr<ch::EventSink> s) -> std::optional<ch::MethodError> {
                    ++listens;
                    // The sink is stored before the queue is emptied, because the loop below sends
                    // through it.
                    sink = std::move(s);
                    // Links held so far go to this listener in the order they came. The exchange
                    // empties the queue first, so a later listener does not get them again.
                    for (const ch::Value &link : std::exchange(queued, {}))
                        sink->success(link);
                    return std::nullopt;
                },
                [this](const ch::Value &) -> std::optional<ch::MethodError> {
                    ++cancels;
                    // Without a sink, send() goes back to queueing.
                    sink.reset();
                    return std::nullopt;
                }});
    }
    void send(ch::Value link)
    {
        if (sink)
            sink->success(link);
        else
            queued.push_back(std::move(link));
    }

    // Declared before the hub because the hub's tasks are posted to it; members are destroyed in
    // reverse order, so it outlives the hub.
    QObject loop;
    // A queued call runs only when the event loop turns, so nothing is delivered inside send()
    // itself and the tests have to wait for results.
    ch::ChannelHub hub{[this](std::function<void()> task) {
        QMetaObject::invokeMethod(&loop, std::move(task), Qt::QueuedConnection);
    }};
    ch::Value initial;
    std::vector<ch::Value> queued;
    std::unique_ptr<ch::EventSink> sink;
    int initialCalls = 0;
    int listens = 0;
    int cancels = 0;
};

// What a listener of the stream sees, one entry per emission.
struct Seen {
    QStringList entries;
    // The callback holds a pointer to this object, so a Seen must outlive its subscription; the
    // tests declare it first. Errors are sorted out before value() is called, and loading states
    // leave no entry.
    auto listener()
    {
        return [this](const AsyncValue<QUrl> &v) {
            if (v.hasError())
                entries << u"error"_s;
            else if (!v.isLoading())
                entries << v.value().toString();
        };
    }
    // Waits for at least n entries, so a surplus one passes here and shows up only when a test
    // compares the whole list.
    bool waitFor(qsizetype n)
    {
        return korvo::testing::waitUntil([&] { return entries.size() >= n; }, u"%1 link(s)"_s.arg(n));
    }
};

} // namespace

TEST(DeepLinkStream, TheStartingLinkComesFirstThenLaterLinksInTheirOrder)
{
    FakeDeepLinkHost host;
    host.initial = "https://plant-7.fernlo.test/d/abc";
    // Received by the host while the application was starting.
    host.send("https://alerts.plant-8.fernlo.test/");
    // Nobody listens yet, so both links wait in the queue until the container subscribes.
    host.send("https://fnlo.test/x");
    ProviderContainer container({deepLinkSourceOverride(host.hub.appSide())});
    Seen seen;
    auto sub = container.listen(deepLinkStreamProvider, seen.listener());

    ASSERT_TRUE(seen.waitFor(3));
    host.send("https://plant-7.fernlo.test/d/abc"); // a repeat is a new emission
    ASSERT_TRUE(seen.waitFor(4));
    EXPECT_EQ(seen.entries,
              (QStringList{u"https://plant-7.fernlo.test/d/abc"_s, u"https://alerts.plant-8.fernlo.test/"_s,
                           u"https://fnlo.test/x"_s, u"https://plant-7.fernlo.test/d/abc"_s}));
    // Four links came out of one question and one subscription, so the repeated link was a
    // delivery and not a second start.
    EXPECT_EQ(host.initialCalls, 1);
    EXPECT_EQ(host.listens, 1);

    // Each link reaches the resolver as it arrives.
    const DeepLinkDomains domains{u"fnlo.test"_s, u"fernlo.test"_s};
    QStringList locations;
    // An unresolved link falls back to a default LocatedTarget, which keeps one location per link
    // and the two lists aligned. The dashboard path keeps its /d/abc, while the alerts host and
    // the short domain both lead to /alerts.
    for (const QString &link : seen.entries)
        locations << located(deepLinkLocation(QUrl(link), domains)).value_or(LocatedTarget{}).location;
    EXPECT_EQ(locations, (QStringList{u"/dashboards/d/abc"_s, u"/alerts"_s, u"/alerts"_s, u"/dashboards/d/abc"_s}));
}

TEST(DeepLinkStream, WithoutAStartingLinkOnlyLaterLinksArriveAndNonLinksAreDropped)
{
    FakeDeepLinkHost host;
    ProviderContainer container({deepLinkSourceOverride(host.hub.appSide())});
    Seen seen;
    auto sub = container.listen(deepLinkStreamProvider, seen.listener());
    // Once both calls have been counted the host holds a sink, so the sends below go straight to
    // the stream instead of through the queue.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return host.listens == 1 && host.initialCalls == 1; },
                                          u"the host asked for the links"_s));

    // The three values to be dropped are a number, plain text and a path without a host. They go
    // ahead of the good link, so when that one arrives they have already been handled and a single
    // entry proves they were skipped.
    host.send(ch::Value(std::int32_t(42)));
    host.send("not a link");
    host.send("/relative/path");
    host.send("https://plant-7.fernlo.test/d/abc");
    ASSERT_TRUE(seen.waitFor(1));
    EXPECT_EQ(seen.entries, QStringList{u"https://plant-7.fernlo.test/d/abc"_s});
}

TEST(DeepLinkStream, ListensOnlyWhileSomeoneListens)
{
    FakeDeepLinkHost host;
    ProviderContainer container({deepLinkSourceOverride(host.hub.appSide())});
    Seen seen;
    auto sub = container.listen(deepLinkStreamProvider, seen.listener());
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return host.listens == 1 && host.initialCalls == 1; },
                                          u"the host asked for the links"_s));

    sub.close();
    // The cancel travels through the event loop too, so it is awaited rather than checked right
    // after close().
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return host.cancels == 1; }, u"the host told to stop"_s));
    // Closing the last subscription disposes of the source provider as well, not just the stream.
    EXPECT_FALSE(container.exists(deepLinkSourceProvider));
    // The host keeps what arrives now for the next listener.
    host.send("https://plant-7.fernlo.test/d/abc");
    // One queued link shows that the host really let go of its sink.
    EXPECT_EQ(host.queued.size(), 1u);
}

TEST(DeepLinkStream, AFailedStartingLinkIsAnErrorAndLaterLinksStillFollow)
{
    FakeDeepLinkHost host(false); // no method channel: the question fails
    ProviderContainer container({deepLinkSourceOverride(host.hub.appSide())});
    Seen seen;
    auto sub = container.listen(deepLinkStreamProvider, seen.listener());
    // The error is awaited before the link is sent, which fixes the order of the two entries and
    // shows that the failure does not end the stream.
    ASSERT_TRUE(seen.waitFor(1));
    host.send("https://plant-7.fernlo.test/d/abc");
    ASSERT_TRUE(seen.waitFor(2));
    EXPECT_EQ(seen.entries, (QStringList{u"error"_s, u"https://plant-7.fernlo.test/d/abc"_s}));
}

TEST(DeepLinkStream, WithoutStartUpsOverrideTheStreamFailsNamingTheProvider)
{
    ProviderContainer container;
    // The missing override is reported by the first read, with no turn of the event loop in
    // between.
    const AsyncValue<QUrl> state = container.read(deepLinkStreamProvider);
    ASSERT_TRUE(state.hasError());
    try {
        // The error is held as an exception pointer, so it has to be thrown again to get at its
        // text.
        std::rethrow_exception(state.error());
    } catch (const std::exception &e) {
        EXPECT_NE(std::string(e.what()).find("deepLinkSourceProvider"), std::string::npos) << e.what();
    }
}
