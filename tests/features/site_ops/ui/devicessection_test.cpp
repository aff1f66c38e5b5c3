// The devices section's cards in windows under the offscreen platform, with
// the app's own sheet and confirmation, against a backend on loopback that
// keeps each person's devices: what the cards show, a person tapping a row,
// removing a device, a busy row, the way to the notification settings, a
// failed list, and a view-as session started while the section is open.
#include "siteopsuifixture.h"

#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/device/appversion.h"
#include "core/device/deviceproviders.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/push/devicepushstate.h"
#include "data/devices/devicesproviders.h"
#include "features/admin/data/actingasinterceptor.h"
#include "features/site_ops/state/devicerows.h"
#include "features/site_ops/ui/devicessectionmodel.h"
#include "qml/qmlfixture.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "router/fakerouterenvironment.h"
#include "ui/viewmodel/containerscope.h"
#include "session/viewingas.h"

#include <QJsonArray>

using namespace korvo;
using namespace korvo::test;

namespace {

// The same id is given to the app as its own and put in the first entry of the signed-in user's
// list, which is what lets that entry be matched to this device.
const QString mine = u"0123456789abcdef0123456789abcdef"_s;

// Builds one list entry as the backend would send it. The defaults describe an Android phone that
// receives notifications, so a caller names only what differs. The age counts back from noon on 12
// June 2024 and is sent in milliseconds.
QJsonObject deviceJson(const QString &id, const QString &label, qint64 minutesAgo, const QJsonObject &extra = {})
{
    const QDateTime noon(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
    QJsonObject json{{u"deviceId"_s, id},
                     {u"platform"_s, u"android"_s},
                     {u"label"_s, label},
                     {u"appVersion"_s, u"3.1.0"_s},
                     {u"updatedAt"_s, noon.addSecs(-60 * minutesAgo).toMSecsSinceEpoch()},
                     {u"hasPushToken"_s, true},
                     {u"notificationsEnabled"_s, true}};
    // insert() replaces a key that is already there, so extra can change a default, such as
    // platform, as well as add a field, such as osVersion.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// The backend here has a memory: people holds a device list per person, a removal edits it, and
// the next read shows the result. The tests can therefore judge a removal by what the cards show
// after reading again, not just by the request sent.
class DevicesViews : public SiteOpsUiFixture {
protected:
    void SetUp() override
    {
        realModals = true;
        const QDateTime noon(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
        // Four devices for four kinds of row: this computer, a phone muted for three hours, a
        // laptop with notifications turned off, and an old PC without a push token. The last two
        // both read as not receiving, for different reasons. The mute time is in seconds, while
        // updatedAt is in milliseconds.
        people[u"me"_s] = {
            deviceJson(mine, u"Control desk"_s, 1, {{u"platform"_s, u"windows"_s}, {u"osVersion"_s, u"Windows 11"_s}}),
            deviceJson(u"p1"_s, u"Pixel 8"_s, 20, {{u"mutedUntil"_s, noon.addSecs(3 * 3600).toSecsSinceEpoch()}}),
            deviceJson(u"m1"_s, u"Night shift MacBook"_s, 120,
                       {{u"platform"_s, u"macos"_s}, {u"notificationsEnabled"_s, false}}),
            deviceJson(u"o1"_s, u"Old site PC"_s, 60 * 24 * 41,
                       {{u"platform"_s, u"windows"_s}, {u"hasPushToken"_s, false}, {u"appChannel"_s, u"beta"_s}}),
        };
        // Ben's single device shares no id with the list above, so the row on screen tells whose
        // list was read.
        people[u"ben"_s] = {deviceJson(u"b1"_s, u"Ben's phone"_s, 5)};
        // Requests without a handler of their own end up in answerFor; a test can still register
        // one for a single path, as the test push does.
        server.setFallback([this](const RecordedRequest &request) { return answerFor(request); });
        makeContainer();
        attachContainer(&qml.engine, container.get());
        // The device sheet's way to the notification settings goes through the router, so the
        // engine needs it as well as the container.
        routing::RouterView::attachRouter(&qml.engine, &router);
        qml.settler = [this] {
            settle();
            qml.drawn(1);
            settle();
        };
    }
    void TearDown() override
    {
        // The views are removed while container and router are still attached, and their remaining
        // work runs out before either is taken from the engine.
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
        routing::RouterView::attachRouter(&qml.engine, nullptr);
    }
    std::vector<Override> overrides() override
    {
        std::vector<Override> all = SiteOpsUiFixture::overrides();
        // The interceptor's callback reads the container when a request is sent, not here, where
        // the container is still being put together. That is also why a view-as session started
        // later affects requests from a client created long before it.
        actingHttp = HttpClient::create(
            server.baseUrl().toString(), {5'000, 5'000, 5'000},
            {actingAsInterceptor([this] { return container->read(actingAsProvider); }, [] {})}, *clock);
        all.push_back(overrideWithValue(tolvanHttpProvider, actingHttp));
        all.push_back(overrideWithValue(thisDeviceIdProvider, mine));
        // These local facts differ from the list entry for the same id: WORKSTATION against
        // Control desk, and 3.2.0 against 3.1.0. The first test expects the list's values on the
        // card, so a mix-up between the two sources would show.
        all.push_back(overrideWithValue(deviceDescriptorProvider, DeviceDescriptor{u"WORKSTATION"_s, u"Windows 11"_s}));
        all.push_back(overrideWithValue(appVersionProvider, u"3.2.0"_s));
        all.push_back(overrideWithValue(appConfigProvider, std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                                               server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s))));
        // Ages and mute times are measured against the virtual clock, which keeps texts such as
        // 41d ago the same on any day the test runs.
        all.push_back(overrideWithValue(devicesClockProvider, std::function<QDateTime()>([this] { return clock->nowUtc(); })));
        return all;
    }

    ScriptedResponse answerFor(const RecordedRequest &request)
    {
        // The header names the person being viewed; without it the request belongs to the
        // signed-in user, kept under "me".
        const QString who = QString::fromUtf8(request.headers.value("x-acting-as", "me"));
        if (request.method == "DELETE") {
            // The id is the last part of the path: /me/devices/m1 gives m1.
            const QString id = request.path.section(u'/', -1);
            QList<QJsonObject> &list = people[who];
            // An id that is not in the list leaves it as it was, and the answer is still 204.
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const QJsonObject &d) { return d.value(u"deviceId"_s).toString() == id; }),
                       list.end());
            return korvo::testing::answer(204);
        }
        // Checked after the DELETE branch, so failLists makes reads fail while removals would
        // still succeed.
        if (failLists)
            return korvo::testing::answer(500, R"({"detail":"down"})");
        // The path is not looked at: any request that gets this far is answered with the person's
        // devices. A person without an entry gets an empty list.
        QJsonArray devices;
        for (const QJsonObject &d : people.value(who))
            devices.append(d);
        return korvo::testing::answer(200, QJsonDocument(QJsonObject{{u"devices"_s, devices}}).toJson());
    }

    QQuickItem *showSection(int width = 420)
    {
        QQuickItem *page = qml.showSource(R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.SiteOps
Rectangle {
    color: Fernlo.colors.background
    Column {
        x: 16; y: 16; width: parent.width - 32
        spacing: 16
        ThisDeviceBlock { objectName: "this-block"; width: parent.width }
        YourDevicesBlock { objectName: "yours-block"; width: parent.width }
    }
    // As the app root holds it: sheets, dialogs and snack bars over everything.
    ModalHost { anchors.fill: parent }
})", QSize(width, 900), {}, QUrl(u"qrc:/test/devices.qml"_s));
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the ASSERT
        // macros.
        EXPECT_TRUE(page);
        // The phone's row stands for a loaded list. When lists are set to fail it would never
        // come, so the wait ends at once and the test waits for the error row itself.
        EXPECT_TRUE(spinUntil([&] { return visible(u"device-row-p1"_s) != nullptr || failLists; }));
        return page;
    }
    QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    // Spins until the item shows, for changes that depend on an answer or a dialog. Where the
    // state is already known to have settled, the tests call visible() directly.
    bool waitVisible(const QString &name) { return spinUntil([&] { return visible(name) != nullptr; }); }
    bool waitGone(const QString &name) { return spinUntil([&] { return visible(name) == nullptr; }); }
    [[nodiscard]] QString text(const QString &name) const
    {
        // A missing item gives an empty string, so a comparison with real text fails cleanly
        // instead of following a null pointer.
        QQuickItem *item = visible(name);
        return item ? item->property("text").toString() : QString();
    }
    [[nodiscard]] QString value(const QString &name) const
    {
        QQuickItem *item = visible(name);
        return item ? item->property("value").toString() : QString();
    }
    [[nodiscard]] QByteArray actingOfLast(const QByteArray &method) const
    {
        // The loop runs to the end, so the latest matching request wins. The same mark stands for
        // a request without the header and for no request of that method at all.
        QByteArray header = "<none>";
        for (const RecordedRequest &r : server.requests())
            if (r.method == method)
                header = r.headers.value("x-acting-as", "<none>");
        return header;
    }

    QHash<QString, QList<QJsonObject>> people;
    bool failLists = false;
    std::shared_ptr<HttpClient> actingHttp;
    // Declared before the router because members are initialised in this order and the router's
    // environment is built from this state. The two sections are the ones the tests move between.
    std::shared_ptr<routing::test::FakeState> routes = [] {
        auto state = std::make_shared<routing::test::FakeState>();
        state->snapshot = routing::test::signedIn();
        state->sections = {{u"notifications"_s, {}, {}}, {u"devices"_s, {}, {}}};
        return state;
    }();
    routing::AppRouter router{std::make_unique<routing::test::FakeRouterEnvironment>(routes)};
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(DevicesViews, TheCardsShowThisDeviceAndTheOthersNewestFirst)
{
    showSection();
    EXPECT_TRUE(visible(u"device-row-"_s + mine));
    EXPECT_EQ(visible(u"device-row-"_s + mine)->property("title").toString(), u"Control desk"_s);
    EXPECT_EQ(visible(u"device-row-"_s + mine)->property("subtitle").toString(), u"Fernlo 3.1.0 · Windows 11"_s);
    // Three hours after noon is 15:00 UTC. The expected text goes through the app's own label
    // function, so the test pins the moment and not the time format.
    EXPECT_EQ(value(u"device-row-p1"_s), u"Muted until "_s + muteUntilLabel(QDateTime(QDate(2024, 6, 12), QTime(15, 0), Qt::UTC)));
    EXPECT_EQ(value(u"device-row-m1"_s), u"Not receiving"_s);
    EXPECT_EQ(value(u"device-row-o1"_s), u"Not receiving"_s);
    // The entry is 60 * 24 * 41 minutes old, which is exactly 41 days, and its beta channel
    // changes the app name in front of the version.
    EXPECT_EQ(visible(u"device-row-o1"_s)->property("subtitle").toString(), u"Fernlo Beta 3.1.0 · Last seen 41d ago"_s);
    // Newest first: the phone above the laptop above the old PC.
    const auto y = [&](const QString &id) { return visible(u"device-row-"_s + id)->mapToScene({0, 0}).y(); };
    // A smaller y is higher on the page: 20 minutes ago stands above two hours ago, which stands
    // above 41 days ago.
    EXPECT_LT(y(u"p1"_s), y(u"m1"_s));
    EXPECT_LT(y(u"m1"_s), y(u"o1"_s));
    EXPECT_FALSE(visible(u"devices-no-others-row"_s));
    EXPECT_FALSE(visible(u"devices-error-row"_s));
    EXPECT_FALSE(visible(u"devices-loading-row"_s));
    // The summary counts this device too, so it says 4 although the second card lists three.
    EXPECT_EQ(container->read(devicesSummaryProvider), (SettingsSummary{u"4 devices"_s, false}));
    // The point lies in the 16 px margin, so no row is drawn hovered in the pictures.
    qml.hover(QPointF(1, 1));
    qml.picture(u"site_ops"_s, u"devices-narrow-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"site_ops"_s, u"devices-narrow-light"_s, ds::AppearanceMode::light);

    showSection(760);
    qml.hover(QPointF(1, 1));
    qml.picture(u"site_ops"_s, u"devices-wide-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"site_ops"_s, u"devices-wide-light"_s, ds::AppearanceMode::light);
}

TEST_F(DevicesViews, ShownTheCardReadsTheListAgain)
{
    showSection();
    const int first = requestsTo("GET", u"/me/devices"_s);
    EXPECT_GE(first, 1);
    // Clearing removes the blocks for good, so the second showSection() builds new ones over the
    // same container. A list kept there from the first showing must not stop the new read.
    qml.clear();
    settle();
    showSection();
    EXPECT_GT(requestsTo("GET", u"/me/devices"_s), first) << "each showing of the card reads the list";
}

TEST_F(DevicesViews, TapARowThenRemoveAndConfirm)
{
    showSection();
    qml.click(u"device-row-m1"_s);
    ASSERT_TRUE(waitVisible(u"device-sheet"_s));
    EXPECT_TRUE(visible(u"device-sheet-remove"_s));
    EXPECT_FALSE(visible(u"device-sheet-notifications"_s)) << "another device's sheet never offers it";
    EXPECT_EQ(value(u"device-sheet-push"_s), u"Not receiving"_s);
    EXPECT_EQ(visible(u"device-sheet-push"_s)->property("subtitle").toString(),
              u"Notifications are turned off on that device."_s);
    qml.picture(u"site_ops"_s, u"device-sheet-narrow-dark"_s, ds::AppearanceMode::dark);

    qml.click(u"device-sheet-remove"_s);
    ASSERT_TRUE(waitVisible(u"korvo-confirm-confirm"_s));
    EXPECT_EQ(text(u"korvo-confirm-message"_s),
              u"Night shift MacBook will stop receiving Fernlo alerts. It will be added back automatically if someone signs in on it again."_s);
    EXPECT_EQ(requestsTo("DELETE", u"/me/devices/m1"_s), 0) << "nothing before the confirmation";
    // Counted before the confirmation, so the check below proves exactly one new read after the
    // removal, neither none nor several.
    const int lists = requestsTo("GET", u"/me/devices"_s);
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(waitGone(u"device-row-m1"_s));
    EXPECT_EQ(requestsTo("DELETE", u"/me/devices/m1"_s), 1);
    EXPECT_EQ(requestsTo("GET", u"/me/devices"_s), lists + 1) << "the list is read again after the removal";
    ASSERT_TRUE(waitVisible(u"korvo-snackbar-text"_s));
    EXPECT_EQ(text(u"korvo-snackbar-text"_s), u"Night shift MacBook removed"_s);
    EXPECT_TRUE(visible(u"device-row-p1"_s));
}

TEST_F(DevicesViews, ABusyRowIgnoresTapsWhileTheOthersStayUsable)
{
    showSection();
    qml.click(u"device-row-p1"_s);
    ASSERT_TRUE(waitVisible(u"device-sheet-remove"_s));
    qml.click(u"device-sheet-remove"_s);
    ASSERT_TRUE(waitVisible(u"korvo-confirm-confirm"_s));
    // Holding begins once the question is open, so the removal is the request left waiting and the
    // row stays busy for the checks that follow.
    server.setHoldAnswers(true);
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("DELETE", u"/me/devices/p1"_s) == 1; }));
    ASSERT_TRUE(waitVisible(u"device-row-spinner"_s));
    // The spinner's name does not say which row it belongs to, so it is looked up inside the
    // phone's row.
    EXPECT_TRUE(korvo::testing::QmlFixture::itemIn(visible(u"device-row-p1"_s), u"device-row-spinner"_s, true));

    qml.click(u"device-row-p1"_s);
    EXPECT_FALSE(visible(u"device-sheet"_s)) << "a busy row does nothing";
    qml.click(u"device-row-o1"_s);
    ASSERT_TRUE(waitVisible(u"device-sheet"_s)) << "the other rows stay usable";
    EXPECT_EQ(visible(u"device-sheet-detail-1"_s)->property("title").toString(), u"Last seen"_s);
    EXPECT_EQ(visible(u"device-sheet-detail-1"_s)->property("value").toString(), u"41d ago"_s);
    // Escape closes the sheet without choosing anything, so the old PC is not touched and the
    // phone's removal stays the only one in progress.
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitGone(u"device-sheet"_s));

    // Holding ends before the release, because the list is read again after the removal and that
    // read must be answered too.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(waitGone(u"device-row-p1"_s));
    EXPECT_FALSE(visible(u"device-row-spinner"_s));
}

TEST_F(DevicesViews, ThisDevicesSheetLeadsToTheNotificationSettings)
{
    // Starts the router at the devices section, as when a person opened it from the settings; the
    // back title checked at the end names the place the notification page was reached from.
    router.go(u"/settings/devices"_s);
    showSection();
    qml.click(u"device-row-"_s + mine);
    ASSERT_TRUE(waitVisible(u"device-sheet"_s));
    EXPECT_FALSE(visible(u"device-sheet-remove"_s)) << "this device's sheet never offers removal";
    EXPECT_TRUE(visible(u"device-sheet-stop-hint"_s));
    qml.click(u"device-sheet-notifications"_s);
    ASSERT_TRUE(spinUntil([&] { return router.location() == u"/settings/notifications"_s; }));
    // The location alone does not show how the page was opened, so the top entry of the current
    // branch is checked for the title its back button gets.
    const auto &stack = router.branchStack(router.currentBranch());
    ASSERT_FALSE(stack.isEmpty());
    EXPECT_EQ(stack.constLast().arguments.backToTitle, u"Devices"_s);
}

TEST_F(DevicesViews, AFailedListShowsTheErrorRowAloneAndATapRetries)
{
    failLists = true;
    showSection();
    ASSERT_TRUE(waitVisible(u"devices-error-row"_s));
    EXPECT_TRUE(visible(u"device-row-"_s + mine)) << "this device still shows from local facts";
    EXPECT_EQ(visible(u"devices-error-row"_s)->property("subtitle").toString(),
              u"The server could not list them. Tap to retry."_s);
    EXPECT_FALSE(visible(u"device-row-p1"_s));
    // With the list unavailable the summary says Unknown rather than counting the one device known
    // locally.
    EXPECT_EQ(container->read(devicesSummaryProvider), (SettingsSummary{u"Unknown"_s, true}));
    qml.picture(u"site_ops"_s, u"devices-failed-light"_s, ds::AppearanceMode::light);

    // The backend recovers before the tap, so the row's return is owed to the retry.
    failLists = false;
    qml.click(u"devices-error-row"_s);
    ASSERT_TRUE(waitVisible(u"device-row-p1"_s));
    EXPECT_FALSE(visible(u"devices-error-row"_s));
}

TEST_F(DevicesViews, AViewAsSessionStartedWhileOpenShowsTheViewedUsersDevices)
{
    FlClaims staff;
    staff.superAdmin = true;
    claims = staff;
    showSection();
    // Before the session starts the header is absent. This is the baseline that gives the later
    // "ben" its meaning.
    EXPECT_EQ(actingOfLast("GET"), "<none>");

    // The session begins while the blocks are on screen. Nothing is reopened, so Ben's row can
    // appear only if the open section notices the change and reads again.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ben"_s, u"Ben"_s));
    ASSERT_TRUE(waitVisible(u"device-row-b1"_s));
    EXPECT_FALSE(visible(u"device-row-p1"_s)) << "never the signed-in user's devices under the viewed user";
    EXPECT_EQ(actingOfLast("GET"), "ben");
    EXPECT_TRUE(visible(u"device-row-"_s + mine)) << "this computer is still this device";

    // A removal is refused by the gate while actions are off, in its own words.
    qml.click(u"device-row-b1"_s);
    ASSERT_TRUE(waitVisible(u"device-sheet-remove"_s));
    qml.click(u"device-sheet-remove"_s);
    ASSERT_TRUE(waitVisible(u"korvo-confirm-confirm"_s));
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(waitVisible(u"korvo-snackbar-text"_s));
    EXPECT_TRUE(text(u"korvo-snackbar-text"_s).startsWith(u"You're viewing as Ben"_s)) << text(u"korvo-snackbar-text"_s).toStdString();
    // Sheet and question still open as usual; the refusal comes after the confirmation, and no
    // DELETE reaches the backend.
    EXPECT_EQ(requestsTo("DELETE", u"/me/devices/b1"_s), 0);
    EXPECT_TRUE(visible(u"device-row-b1"_s));

    // The test push stays the signed-in user's own.
    server.on("POST", u"/me/devices/b1/test"_s, always(200, R"({"outcome":"accepted"})"));
    (void)korvo::testing::runTask(container->read(tolvanDevicesClientProvider)->testPush(u"b1"_s));
    // The session is still on at this point, so the missing header shows that the test push is
    // sent outside it.
    EXPECT_EQ(actingOfLast("POST"), "<none>");

    // Ending the session must bring back the signed-in user's list and take Ben's row away, again
    // without reopening the section.
    container->read(actingAsProvider.notifier()).expire();
    ASSERT_TRUE(waitVisible(u"device-row-p1"_s));
    EXPECT_FALSE(visible(u"device-row-b1"_s));
}
