// The push priming card and the site push nudge on the alert list: what a
// person does with them (press, keys, dismiss kept), and their pictures.
#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/kernel/container.h"
#include "core/push/deviceregistrar.h"
#include "core/push/pushprompts.h"
#include "core/push/pushproviders.h"
#include "clock/virtualclock.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "data/notify/notifysitepush.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "ui/viewmodel/containerscope.h"
#include "qml/delaytimerson.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace pushcards {

// Drives the two push cards through their QML, with fakes behind a test container. In PushCards
// the fakes hold the state: a test writes the permission or the registration, shows a card,
// presses it, then reads the fakes' counters, the preferences and the backend's requests.
// NudgeFromNotifySetup keeps the push service fake but lets the nudge read and switch the site's
// setup over loopback HTTP. Both fixtures attach their container to the QML engine before a card
// is shown and detach it while both are still alive.
class UndecidedPush final : public PushService {
public:
    // A plain field that notifies nobody: a test sets it before a card reads the permission, or
    // invalidates notificationPermissionProvider afterwards.
    PushPermission permission = PushPermission::notDetermined;
    int requests = 0;
    std::optional<PushUnsupportedReason> unsupportedReason() const override { return std::nullopt; }
    QCoro::Task<std::optional<QString>> token() override { co_return u"https://push.test/1"_s; }
    PushStream<QString> tokenRefreshes() override { return {}; }
    QCoro::Task<PushPermission> permissionStatus() override { co_return permission; }
    QCoro::Task<PushPermission> requestPermission() override
    {
        // Counts the ask but returns the field as it stands, so asking never settles the
        // permission; only a test does, by writing the field.
        ++requests;
        co_return permission;
    }
    PushStream<ForegroundMessage> foregroundMessages() override { return {}; }
    PushStream<AppLinkTarget> deepLinkRoutes() override { return {}; }
    QCoro::Task<bool> openNotificationSettings() override { co_return false; }
};

// The user's push at a site: off until a turn-on succeeds; a turn-on waits
// for the test to finish it.
class SitePush final : public SitePushSettings {
public:
    mutable int turnOns = 0;
    // The promise of the latest turn-on, empty until the first one; the test reaches in here to
    // finish it. Mutable, like its neighbours, because turnOnPush() is const.
    mutable std::optional<Promise<void>> pending;
    mutable bool on = false;
    std::optional<bool> pushEnabled(Ref &, const QString &) const override { return on; }
    QCoro::Task<> turnOnPush(ProviderContainer &, QString) const override
    {
        // Counted before the first suspension, and a QCoro task starts running at once, so the
        // count and the promise are in place as soon as the call returns. Another call would
        // replace the promise that the first one awaits.
        ++turnOns;
        pending.emplace();
        co_await pending->future();
    }
};

struct PushCards : ::testing::Test {
    PushCards()
    {
        backend.setFallback(korvo::testing::always(204));
        // Listening comes before baseUrl() is read for the client below.
        backend.listen();
        // The registrar on a bare client of the fake backend.
        DeviceRegistrar::Services services;
        // The same object also overrides pushServiceProvider below, so its request count covers an
        // ask made by the registrar as well as one made through the provider.
        services.push = push;
        services.backend = HttpClient::create(backend.baseUrl().toString(), {}, {}, defaultTimerFactory());
        services.deviceId = []() -> QCoro::Task<QString> { co_return u"0123456789abcdef0123456789abcdef"_s; };
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(deviceRegistrarProvider, std::make_shared<DeviceRegistrar>(std::move(services))),
            overrideWithValue(preferencesProvider, preferences),
            overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(push)),
            overrideWithValue(sitePushSettingsProvider, std::shared_ptr<const SitePushSettings>(sitePush)),
            overrideWithValue(pushActiveAlertingSiteProvider, std::optional(PushSite{u"North Basin"_s, u"north-basin"_s})),
        });
        attachContainer(&qml.engine, container.get());
    }
    // A destructor's body runs before the members are destroyed, so the engine lets go of the
    // container while both still exist.
    ~PushCards() override { attachContainer(&qml.engine, nullptr); }
    // The element is a QML type name pasted into the source; the fixed objectName lets cardShown()
    // find whichever card it is.
    QQuickItem *showCard(const QByteArray &element)
    {
        return qml.showSource("import QtQuick\nimport Korvo.Alerts\nItem { " + element + " { objectName: \"card\"; width: 640 } }",
                              QSize(640, 200));
    }
    // Needs a card from showCard() first. The item is looked up on each call, so the answer also
    // holds after the document has been replaced.
    bool cardShown() { return qml.item(u"card"_s)->isVisible(); }

    korvo::testing::FakeHttpServer backend;
    // Declared ahead of preferences, whose initialiser asks it for a path. Each test gets its own
    // directory, so no dismissal carries over from another test.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    std::shared_ptr<UndecidedPush> push = std::make_shared<UndecidedPush>();
    std::shared_ptr<SitePush> sitePush = std::make_shared<SitePush>();
    std::unique_ptr<ProviderContainer> container;
    // Tooltips show after half a second of hover on this clock.
    korvo::testing::VirtualClock delays;
    korvo::testing::DelayTimersOn delayTimers{delays};
    // The last member, so the engine and its items are destroyed first, ahead of the container,
    // the clock and the fakes they use.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace pushcards

using namespace pushcards;

TEST_F(PushCards, DismissingThePrimingCardHidesItForGood)
{
    showCard("PushPrimingCard");
    ASSERT_TRUE(cardShown());
    QQuickItem *dismiss = qml.item(u"push-priming-dismiss"_s);
    ASSERT_TRUE(dismiss);
    qml.hover(dismiss);
    // 600 ms on the virtual clock passes the half second of hover without a real wait.
    delays.advance(600);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(qml.tooltipTexts(), QStringList{u"Dismiss"_s});
    qml.click(dismiss);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(preferences->getBool(u"push_priming_dismissed"_s), true);

    // The next time the list shows, on the same installation.
    qml.clear();
    // Only the QML is built anew; the container and the preferences are the ones that took the
    // dismissal.
    showCard("PushPrimingCard");
    EXPECT_FALSE(cardShown());
}

TEST_F(PushCards, EnableByKeyboardRegistersThenUsesTheCardUp)
{
    showCard("PushPrimingCard");
    ASSERT_TRUE(cardShown());
    QQuickItem *enable = qml.item(u"push-priming-enable"_s);
    ASSERT_TRUE(enable);
    EXPECT_GE(enable->height(), 48);
    EXPECT_GE(enable->width(), 48);
    // Key events go to the item with active focus, so without this the Space below would not reach
    // the button.
    enable->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    // The registration goes to the backend before the card is used up.
    EXPECT_TRUE(korvo::testing::spinUntil([&] { return !cardShown(); }));
    // Runs on after the card has gone, so that a second ask or a second registration would still
    // show up in the counts below.
    qml.settle();
    EXPECT_EQ(push->requests, 1);
    EXPECT_EQ(backend.requests().size(), 1);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(preferences->getBool(u"push_permission_asked"_s), true);
    // Enabling also sets the dismissed flag, so a finished card stays away just as a dismissed one
    // does.
    EXPECT_EQ(preferences->getBool(u"push_priming_dismissed"_s), true);
}

TEST_F(PushCards, TheNudgeTurnsPushOnOnceShowsARefusalAndNotNowIsKept)
{
    // The nudge needs both permission and a registration. Both are set before the card is shown,
    // so nothing has to be invalidated here.
    push->permission = PushPermission::authorized;
    container->read(pushRegistrationProvider.notifier()).set(PushRegistration::registered);
    showCard("PushSiteNudgeCard");
    ASSERT_TRUE(cardShown());
    QQuickItem *turnOn = qml.visibleItem(u"push-nudge-turn-on"_s);
    ASSERT_TRUE(turnOn);
    EXPECT_GE(turnOn->height(), 48);

    // Two quick presses: one request.
    qml.click(turnOn);
    qml.click(turnOn);
    EXPECT_EQ(sitePush->turnOns, 1);
    EXPECT_FALSE(turnOn->isEnabled());
    // Fails the turn-on that is still waiting: co_await in turnOnPush() throws, and the card shows
    // the message of the refusal as its error.
    sitePush->pending->setError(std::make_exception_ptr(SitePushRefused(u"You're viewing as Dana — actions are off."_s)));
    qml.settle();
    QQuickItem *error = qml.visibleItem(u"push-nudge-error"_s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), u"You're viewing as Dana — actions are off."_s);
    // The same button works again after a refusal, so the person can retry without the card being
    // rebuilt.
    EXPECT_TRUE(turnOn->isEnabled());

    // Not now, by keyboard.
    QQuickItem *notNow = qml.visibleItem(u"push-nudge-not-now"_s);
    ASSERT_TRUE(notNow);
    notNow->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    qml.settle();
    EXPECT_FALSE(cardShown());
    // The key ends in the site's id, so "Not now" is kept for North Basin and not for push as a
    // whole.
    EXPECT_EQ(preferences->getBool(u"push_site_nudge_dismissed:north-basin"_s), true);
}

TEST_F(PushCards, PicturesInTheThreeAppearances)
{
    push->permission = PushPermission::notDetermined;
    // Both cards share one document, and the state decides which one is in the picture: an
    // undecided permission for the priming card, authorized and registered for the nudge.
    qml.showSource("import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.Alerts\n"
                   "Rectangle { color: Fernlo.scaffoldBackground; width: 640; height: 260\n"
                   " Column { width: parent.width; y: 8; PushPrimingCard { width: parent.width }\n"
                   "  PushSiteNudgeCard { id: nudge; width: parent.width } } }",
                   QSize(640, 260));
    for (const auto &[name, mode] : {std::pair{"light", ds::AppearanceMode::light}, std::pair{"dark", ds::AppearanceMode::dark},
                                      std::pair{"high-contrast", ds::AppearanceMode::highContrast}})
        qml.picture(u"push-cards"_s, u"priming-"_s + QLatin1String(name), mode);

    push->permission = PushPermission::authorized;
    container->read(pushRegistrationProvider.notifier()).set(PushRegistration::registered);
    // The permission has already been read for the first pictures, and the fake's field tells
    // nobody that it changed; without this the provider would keep its old answer.
    container->invalidate(notificationPermissionProvider);
    qml.settle();
    for (const auto &[name, mode] : {std::pair{"light", ds::AppearanceMode::light}, std::pair{"dark", ds::AppearanceMode::dark},
                                      std::pair{"high-contrast", ds::AppearanceMode::highContrast}})
        qml.picture(u"push-cards"_s, u"nudge-"_s + QLatin1String(name), mode);
}

namespace pushcards {

// The nudge fed by the user's real notify setup, read from a loopback
// backend: push off at the site shows it; "Turn on" switches push on there,
// the setup is read again and the card goes.
struct NudgeFromNotifySetup : ::testing::Test {
    // The fallback is a one-flag backend. A request to the push path sets the flag, true for POST
    // and false for another method; a GET is answered with the flag as it is then, so a read after
    // the POST sees push on.
    NudgeFromNotifySetup()
    {
        server.setFallback([this](const korvo::testing::RecordedRequest &request) {
            if (request.path == u"/me/notify/south-works/push"_s)
                pushOn = request.method == "POST";
            korvo::testing::ScriptedResponse answer;
            answer.body = request.method == "GET"
                ? QByteArray(R"({"clientId":"south-works","unknown":false,"pushEnabled":)") +
                      (pushOn ? "true" : "false") + "}"
                : QByteArray(R"({"method":{"id":"push","state":"live"}})");
            return answer;
        });
        EXPECT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {5000, 5000, 5000}, {}, *clock);
        // Collected in a vector first, because the hooks from notifySitePushOverrides() must join
        // the list before the container is built from it.
        std::vector<Override> overrides{
            overrideWithValue(preferencesProvider, preferences),
            overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(push)),
            overrideWithValue(tolvanHttpProvider, std::shared_ptr<HttpClient>(http)),
            overrideWithValue(pushActiveAlertingSiteProvider, std::optional(PushSite{u"South Works"_s, u"south-works"_s})),
        };
        for (Override &hook : notifySitePushOverrides())
            overrides.push_back(std::move(hook));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        attachContainer(&qml.engine, container.get());
        push->permission = PushPermission::authorized;
        container->read(pushRegistrationProvider.notifier()).set(PushRegistration::registered);
    }
    ~NudgeFromNotifySetup() override { attachContainer(&qml.engine, nullptr); }
    bool cardShown() { return qml.item(u"card"_s)->isVisible(); }

    // Declared before the server, whose fallback writes it through this, so it outlives the
    // server.
    bool pushOn = false;
    korvo::testing::FakeHttpServer server;
    // Given to the HTTP client where the other fixture passes the default timer factory; nothing
    // here advances it.
    std::shared_ptr<korvo::testing::VirtualClock> clock =
        std::make_shared<korvo::testing::VirtualClock>(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    std::shared_ptr<HttpClient> http;
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    std::shared_ptr<UndecidedPush> push = std::make_shared<UndecidedPush>();
    std::unique_ptr<ProviderContainer> container;
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace pushcards

TEST_F(NudgeFromNotifySetup, PushOffAtTheSiteShowsTheNudgeAndTurnOnClearsIt)
{
    qml.showSource("import QtQuick\nimport Korvo.Alerts\nItem { PushSiteNudgeCard { objectName: \"card\"; width: 640 } }",
                   QSize(640, 200));
    // The card can show only after a real loopback answer, so the event loop has to spin.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return cardShown(); }));

    // Viewing as someone with actions off: refused with its sentence, nothing sent.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"dana"_s, u"Dana"_s));
    // Switching the person reads the setup again, hence the second request. Waiting for the card
    // as well makes sure there is a button to click.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return server.requests().size() == 2 && cardShown(); }));
    qml.click(qml.visibleItem(u"push-nudge-turn-on"_s));
    qml.settle();
    QQuickItem *error = qml.visibleItem(u"push-nudge-error"_s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), actingReadOnlyMessage(u"Dana"_s));
    // Still two: the refusal was decided on this side, before a request was made.
    EXPECT_EQ(server.requests().size(), 2);

    // The same person, now with actions on. This adds no read: the four requests at the end are
    // two GETs, the POST and the GET after it.
    container->read(actingAsProvider.notifier()).update(korvo::testing::viewingAs(u"dana"_s, u"Dana"_s, true));
    qml.settle();
    qml.click(qml.visibleItem(u"push-nudge-turn-on"_s));
    // The card goes once the setup has been read again, so by now the last GET has been answered.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return !cardShown(); }));
    const QList<korvo::testing::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests.at(2).method + ' ' + requests.at(2).rawPath, "POST /me/notify/south-works/push");
    EXPECT_EQ(requests.at(3).method, "GET");
    EXPECT_TRUE(pushOn);
}
