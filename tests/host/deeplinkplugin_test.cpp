// The deep-link plug-in: what counts as a link, the launch's link handed out
// once, and later links queued while nobody listens.
#include "plugins/deeplinks/deeplinkplugin.h"
#include "plugins/deeplinks/deeplinktext.h"

#include <QQuickView>

#include <gtest/gtest.h>

using namespace korvo::host;
namespace ch = korvo::channel;

namespace {

// Turns a rejected link into text, so both sides of a comparison are plain strings and a failed
// check prints readably.
std::string Describe(const std::optional<QString> &link) { return link ? link->toStdString() : "not a link"; }

// The application's side of the plug-in's channels.
struct AppSide {
    explicit AppSide(ch::ChannelHub &hub)
        : methods(hub.appSide(), kDeepLinkMethodChannel), events(hub.appSide(), kDeepLinkEventChannel)
    {
    }
    void listen()
    {
        // The dereference relies on the plug-in sending strings only, since get gives null for
        // another type.
        events.listen({}, {[this](const ch::Value &v) { received.push_back(*v.get<std::string>()); }, {}, {}});
    }
    // Asks several times in a row. The replies write into a local by reference, so this depends on
    // the hub answering before invoke returns.
    std::vector<std::string> initialLinks(int times)
    {
        std::vector<std::string> out;
        for (int i = 0; i < times; ++i) {
            methods.invoke("getInitialLink", {}, [&out](std::optional<ch::MethodResult> r) {
                // Keeps three outcomes apart: a string is the link, a successful null means no
                // link is left, and a missing reply, an error or another type counts as failed.
                const auto *s = r && r->ok ? r->value.get<std::string>() : nullptr;
                out.push_back(s ? *s : r && r->ok && r->value.isNull() ? "null" : "failed");
            });
        }
        return out;
    }
    ch::MethodChannel methods;
    ch::EventChannel events;
    std::vector<std::string> received;
};

} // namespace

TEST(DeepLinkText, KorvoAndHttpsLinksAreLinksAndKorvoOnesBecomeHttps)
{
    const std::string atLimit = "https://a.example/" + std::string(kMaxDeepLinkBytes - 18, 'a');
    // A null expectation means the text must be refused. The table borrows atLimit's characters,
    // so atLimit has to stay alive and unchanged. The literal with the two-byte character is split
    // because "c" is a hex digit and would otherwise be read as part of the escape.
    const std::vector<std::pair<std::string, const char *>> cases = {
        {"korvo://plant-7.fernlo.example/d/abc?x=1#f", "https://plant-7.fernlo.example/d/abc?x=1#f"},
        {"KORVO://Plant-7.Fernlo.example/d/abc", "https://plant-7.fernlo.example/d/abc"},
        {"https://fnlo.example/x", "https://fnlo.example/x"},
        {"korvo://b\xc3\xbc" "cher.fernlo.example/", "https://xn--bcher-kva.fernlo.example/"},
        {atLimit, atLimit.c_str()},
        {atLimit + "a", nullptr},
        {"http://plant-7.fernlo.example/", nullptr},
        {"file:///home/user/.ssh/id_rsa", nullptr},
        {"javascript:alert(1)", nullptr},
        {"korvo:plant-7/d/abc", nullptr},
        {"korvo:///d/abc", nullptr},
        {"plant-7.fernlo.example/d/abc", nullptr},
        {"--no-sandbox", nullptr},
        {"", nullptr},
        {"https://plant 7.fernlo.example/", nullptr},
        {"https://a.example/x\ny", nullptr},
        {"https://a.example/x\ty", nullptr},
        {"https://a.example/\xff", nullptr},
    };
    for (const auto &[text, expected] : cases) {
        const auto link = NormaliseDeepLink(QByteArrayView(text.data(), qsizetype(text.size())));
        // The text is cut in the failure message because the cases at the limit can be very long.
        EXPECT_EQ(Describe(link), Describe(expected ? std::optional(QString::fromUtf8(expected)) : std::nullopt))
            << text.substr(0, 80);
    }
}

TEST(DeepLinkText, TheLaunchsLinkIsTheFirstArgumentThatIsALink)
{
    // The option and the bare word are passed over, and the link to b.example is ignored because
    // an earlier argument already matched.
    EXPECT_EQ(Describe(InitialDeepLink({"--verbose", "a", "korvo://a.example/1", "https://b.example/2"})),
              "https://a.example/1");
    EXPECT_EQ(Describe(InitialDeepLink({"a", "b c", "http://a.example/"})), "not a link");
    EXPECT_EQ(Describe(InitialDeepLink({})), "not a link");
}

TEST(DeepLinkPlugin, HandsOutTheLaunchsLinkOnce)
{
    ch::ChannelHub hub;
    DeepLinkPlugin plugin;
    // Set before Register, so this also checks that registering does not discard the launch's
    // link.
    plugin.SetInitialLink(QStringLiteral("https://a.example/1"));
    plugin.Register(hub.hostSide(), nullptr);
    AppSide app(hub);
    EXPECT_EQ(app.initialLinks(2), (std::vector<std::string>{"https://a.example/1", "null"}));

    bool missing = false;
    // An unknown method gives an empty reply, which differs from the successful null above. The
    // flag starts false, so a reply that never comes fails the test too.
    app.methods.invoke("getLatestLink", {}, [&missing](std::optional<ch::MethodResult> r) { missing = !r; });
    EXPECT_TRUE(missing);
}

TEST(DeepLinkPlugin, LaterLinksWaitForAListenerAndArriveInOrder)
{
    ch::ChannelHub hub;
    DeepLinkPlugin plugin;
    plugin.Register(hub.hostSide(), nullptr);
    AppSide app(hub);
    plugin.Deliver(QStringLiteral("https://a.example/1"));
    plugin.Deliver(QStringLiteral("https://a.example/2"));
    EXPECT_EQ(plugin.queuedLinks(), 2u);

    // Listening empties the queue before the call returns, so link 3 follows links 1 and 2 instead
    // of overtaking them.
    app.listen();
    plugin.Deliver(QStringLiteral("https://a.example/3"));
    EXPECT_EQ(app.received,
              (std::vector<std::string>{"https://a.example/1", "https://a.example/2", "https://a.example/3"}));
    EXPECT_EQ(plugin.queuedLinks(), 0u);

    // After a cancel, and after a new engine registers, links wait again.
    app.events.cancel();
    plugin.Deliver(QStringLiteral("https://a.example/4"));
    app.listen();
    // The application has not cancelled here. Registering alone must forget the old listener, so
    // link 5 stays queued and link 4 remains the last one received.
    plugin.Register(hub.hostSide(), nullptr);
    plugin.Deliver(QStringLiteral("https://a.example/5"));
    EXPECT_EQ(app.received.back(), "https://a.example/4");
    EXPECT_EQ(plugin.queuedLinks(), 1u);
}

TEST(DeepLinkPlugin, KeepsOnlyTheNewestLinksWhileNobodyListens)
{
    ch::ChannelHub hub;
    DeepLinkPlugin plugin;
    plugin.Register(hub.hostSide(), nullptr);
    // Links are numbered from 0 and six more than fit are delivered, so 0 to 5 are dropped and 6
    // is the oldest left.
    for (std::size_t i = 0; i < kMaxQueuedLinks + 6; ++i)
        plugin.Deliver(QStringLiteral("https://a.example/%1").arg(i));
    AppSide app(hub);
    app.listen();
    // Stops the test on a wrong size, because front() on an empty vector is undefined.
    ASSERT_EQ(app.received.size(), kMaxQueuedLinks);
    EXPECT_EQ(app.received.front(), "https://a.example/6");
}

TEST(DeepLinkPlugin, BringsAShownWindowToTheFront)
{
    ch::ChannelHub hub;
    DeepLinkPlugin plugin;
    auto view = std::make_unique<QQuickView>();
    plugin.Register(hub.hostSide(), view.get());

    view->setWindowStates(Qt::WindowMinimized);
    plugin.BringToFront(); // not shown yet: left to show itself
    EXPECT_TRUE(view->windowStates() & Qt::WindowMinimized);

    // Showing the window is the only difference from the first attempt, so the same minimised
    // state must now be cleared.
    view->show();
    view->setWindowStates(Qt::WindowMinimized);
    plugin.BringToFront();
    EXPECT_FALSE(view->windowStates() & Qt::WindowMinimized);

    // Nobody tells the plug-in that the view is destroyed. It was given a raw pointer and must
    // notice by itself.
    view.reset();
    plugin.BringToFront(); // the window is gone: nothing to do
}
