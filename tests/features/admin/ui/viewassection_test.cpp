// The view-as section inside the running app, signed in as a super admin,
// against a backend on loopback: a person picks someone among the recent and
// everyone rows, confirms, and the app views as them (strip, summary,
// viewing card); the allow-actions switch asks before turning actions on;
// a session that runs out while the page is open is not offered for resume;
// a session the backend held from before is resumed from its card.
#include "shell/signedinapp.h"

#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "features/admin/state/viewassection.h"
#include "features/admin/ui/registeradminsettings.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/ui/registersettings.h"
#include "features/shell/state/approuterprovider.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "settle/settle.h"
#include "ui/viewas/viewasproviders.h"
#include "ui/viewmodel/containerscope.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The signed-in tester is among the users, so the picker has someone to leave out. Cy has no name
// and is not enabled, yet is still expected as a row.
const char *kViewAsDirectory = R"({"users": [
    {"username": "tester", "email": "Tester@Example.com", "name": "Vera", "super_admin": true},
    {"username": "ann", "email": "ann@x.com", "name": "Ann", "sites": [{"name": "North Basin", "slug": "north-basin", "role": "operator"}]},
    {"username": "bo", "email": "bo@x.com", "name": "Bo Lind", "sites": [{"name": "North Basin", "slug": "north-basin", "role": "manager"}]},
    {"username": "cy", "email": "cy@x.com", "enabled": false}]})";

QJsonObject personOf(const QString &username)
{
    const QString name = username == u"bo"_s ? u"Bo Lind"_s : username == u"ann"_s ? u"Ann"_s : QString();
    QJsonObject target{{u"username"_s, username}, {u"email"_s, username + u"@x.com"_s}};
    if (!name.isEmpty())
        target[u"name"_s] = name;
    return target;
}

// Runs the whole app against a backend whose answers are built from this fixture's fields when a
// request arrives. A test steers the backend by changing recent, held, failRecent or expiry
// between steps, without registering handlers again.
class ViewAsSectionUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken from the app's clock and not the system's, because the minutes left are counted on
        // that clock. 60 * 60 seconds make the hour that later reads "60 min".
        expiry = app.clock.nowUtc().addSecs(60 * 60);
        registerSettings(*app.registries);
        registerAdminSettings(*app.registries);
        app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
        // Both attachments come before the app's QML is loaded, which happens in the first
        // openSection().
        attachContainer(&qml.engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [this] { settle(); };
    }
    void TearDown() override
    {
        qml.clear();
        // A test that stopped early may leave answers held. They are released after the views are
        // gone and before the settle, so that no request is still waiting when the container is
        // detached.
        server->releaseHeld();
        settle();
        attachContainer(&qml.engine, nullptr);
        routing::RouterView::attachRouter(&qml.engine, nullptr);
    }

    // Called while the fixture is still being built, so it only stores the pointer. The handlers
    // read the fields later, when requests arrive, and by then SetUp has set expiry.
    static std::shared_ptr<FakeHttpServer> backend(ViewAsSectionUi *self)
    {
        auto server = std::make_shared<FakeHttpServer>();
        server->listen();
        server->on("GET", u"/admin/users"_s, [](const RecordedRequest &) { return ScriptedResponse{200, {}, kViewAsDirectory}; });
        // failRecent is looked at on each request, so one test can have the first load fail and
        // the retry succeed.
        server->on("GET", u"/admin/impersonate/recent"_s, [self](const RecordedRequest &) {
            return self->failRecent ? ScriptedResponse{500, {}, R"({"detail":"down"})"}
                                    : ScriptedResponse{200, {}, self->recent};
        });
        server->on("GET", u"/admin/impersonate"_s, [self](const RecordedRequest &) {
            return ScriptedResponse{200, {}, self->held};
        });
        // Answers with the person named in the request's body and with actions off, so each new
        // session starts without them.
        server->on("POST", u"/admin/impersonate"_s, [self](const RecordedRequest &request) {
            const QString who = QJsonDocument::fromJson(request.body).object().value(u"username"_s).toString();
            return ScriptedResponse{200, {}, self->stateOf(personOf(who), false)};
        });
        // The target is Bo whoever is being viewed, so a test that flips the switch has to be
        // viewing as Bo.
        server->on("PATCH", u"/admin/impersonate"_s, [self](const RecordedRequest &request) {
            const bool allow = QJsonDocument::fromJson(request.body).object().value(u"allow_actions"_s).toBool();
            return ScriptedResponse{200, {}, self->stateOf(personOf(u"bo"_s), allow)};
        });
        // Ends the session with an empty body. The held field is untouched, so a test that cares
        // what the backend still holds sets it itself.
        server->on("DELETE", u"/admin/impersonate"_s, [](const RecordedRequest &) { return ScriptedResponse{204, {}, {}}; });
        return server;
    }
    // The expiry is written into the bytes at the time of the call. Changing the field afterwards
    // affects later answers but not a state already stored in held, so expiry has to be set first.
    QByteArray stateOf(const QJsonObject &target, bool allow) const
    {
        const QJsonObject state{{u"active"_s, true},
                                {u"target"_s, target},
                                {u"allow_actions"_s, allow},
                                {u"expires_at"_s, expiry.toString(Qt::ISODate)}};
        return QJsonDocument(state).toJson(QJsonDocument::Compact);
    }

    // Each call moves the app's clock by a second, and the waits below call it on every turn. Time
    // left on a session therefore shrinks a little while a test waits, and the expected minutes
    // have to allow for that.
    void settle()
    {
        (void)settleUntilQuiet();
        app.clock.advance(1000); // route transitions end
        (void)settleUntilQuiet();
    }
    // Loads the window once and afterwards only navigates, so state such as a running session
    // lasts from one opening to the next. The picker card being visible does not mean its lists
    // have loaded, which is why tests then wait for a row.
    void openSection()
    {
        if (!m_appShown) {
            ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(800, 1000)));
            m_appShown = true;
        }
        router->go(u"/settings"_s);
        router->push(u"/settings/view-as"_s);
        settle();
        ASSERT_TRUE(spinUntil([&] { return shown(u"view-as-picker-card"_s) != nullptr; }))
            << router->location().toStdString();
    }
    [[nodiscard]] QQuickItem *shown(const QString &name) const { return qml.visibleItem(name); }
    // Settles on each turn because the item may depend on a timer or a route transition, which
    // move only with the app's clock.
    bool waitShown(const QString &name)
    {
        return spinUntil([&] {
            settle();
            return shown(name) != nullptr;
        });
    }
    bool waitGone(const QString &name)
    {
        return spinUntil([&] {
            settle();
            return shown(name) == nullptr;
        });
    }
    // An item that is not visible gives an invalid QVariant, which turns into false or an empty
    // string.
    QVariant property(const QString &name, const char *what) const
    {
        QQuickItem *item = shown(name);
        return item ? item->property(what) : QVariant();
    }
    // False for a row that ignores taps and also for one that is not visible.
    [[nodiscard]] bool tappable(const QString &name) const
    {
        return property(name, "interactive").toBool();
    }
    // Compares the whole path, so reads of the recent list are not counted. The method tells a
    // start (POST), a switch of actions (PATCH) and a stop (DELETE) apart.
    [[nodiscard]] int sent(const QByteArray &method) const
    {
        int n = 0;
        for (const RecordedRequest &r : server->requests())
            n += r.method == method && r.path == u"/admin/impersonate"_s ? 1 : 0;
        return n;
    }
    // Returns once the app is acting as the person, not merely when the button was pressed. A
    // start takes the shell to the overview, so callers open the section again before looking at
    // it.
    void startViewingFromRow(const QString &row)
    {
        qml.click(row);
        ASSERT_TRUE(waitShown(u"view-as-confirm-start"_s));
        qml.click(u"view-as-confirm-start"_s);
        ASSERT_TRUE(spinUntil([&] {
            settle();
            return app.container->read(isActingProvider);
        }));
    }
    QString snack() const { return property(u"korvo-snackbar-text"_s, "text").toString(); }

    QByteArray recent = R"({"recent": [
        {"username": "bo", "email": "bo@x.com", "name": "Bo Lind", "site": "North Basin", "started_at": "2026-12-16T09:00:00Z"},
        {"username": "ann", "email": "ann@x.com", "name": "Ann", "started_at": "2026-12-15T09:00:00Z"},
        {"username": "bo", "email": "bo@x.com", "name": "Bo Lind", "started_at": "2026-12-14T09:00:00Z"}]})";
    // By default the backend holds no session, so no resume card is offered.
    QByteArray held = R"({"active":false})";
    bool failRecent = false;
    QDateTime expiry;
    // Declared after the fields its handlers read and before app, which needs the server's
    // address.
    std::shared_ptr<FakeHttpServer> server = backend(this);
    SignedInApp app{signedInWith({{u"north-basin"_s, FlRole::manager}}, true),
                    {},
                    {},
                    {overrideWith(tolvanHttpProvider, [url = server->baseUrl().toString()](Ref &ref) {
                        // Requests time out by the app's clock, since the client takes its timers
                        // from the same provider.
                        const TimeServices time = ref.watch(clockProvider);
                        return holdingTime(HttpClient::create(url, {5'000, 5'000, 5'000}, {}, *time.timers), time);
                    }),
                     overrideWithValue(appConfigProvider,
                                       std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                           u"https://api.test"_s, u"p"_s, u"t"_s, u"s"_s)))}};
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    std::shared_ptr<routing::AppRouter> router;
    // Keeps openSection() from loading the app a second time, which would throw away the page
    // under test.
    bool m_appShown = false;
};

} // namespace

TEST_F(ViewAsSectionUi, RecentPeopleComeFirstAndATypedQueryLeavesOnlyEveryone)
{
    openSection();
    // The lists arrive after the card itself, so the first recent row is awaited before anything
    // is checked to be present or absent.
    ASSERT_TRUE(waitShown(u"view-as-recent:bo"_s));
    EXPECT_TRUE(shown(u"view-as-recent-header"_s));
    EXPECT_TRUE(shown(u"view-as-everyone-header"_s));
    EXPECT_TRUE(shown(u"view-as-recent:ann"_s));
    EXPECT_EQ(property(u"view-as-recent:bo"_s, "subtitle").toString(), u"bo@x.com · North Basin"_s);
    EXPECT_TRUE(shown(u"view-as-user:cy"_s));
    EXPECT_FALSE(shown(u"view-as-user:tester"_s)) << "the administrator is not offered";
    EXPECT_FALSE(shown(u"view-as-viewing-card"_s));
    EXPECT_FALSE(shown(u"view-as-resume-card"_s));
    qml.picture(u"admin"_s, u"view-as-picker-light"_s, ds::AppearanceMode::light);

    QQuickItem *field = qml.item(u"view-as-search"_s);
    ASSERT_TRUE(field);
    // Key events sent to the window go to the item with active focus, so the field needs it before
    // the typing starts.
    field->forceActiveFocus();
    QTest::keyClick(qml.window.get(), 'a');
    QTest::keyClick(qml.window.get(), 'n');
    // "an" matches Ann. Bo's role is "manager", which contains the same letters, so his missing
    // row also shows that roles are not searched.
    ASSERT_TRUE(waitGone(u"view-as-recent-header"_s));
    EXPECT_FALSE(shown(u"view-as-everyone-header"_s));
    EXPECT_FALSE(shown(u"view-as-recent:bo"_s));
    EXPECT_TRUE(shown(u"view-as-user:ann"_s));
    EXPECT_FALSE(shown(u"view-as-user:bo"_s));

    // Clearing the query brings back both groups with their headers, not just the rows that
    // matched.
    qml.click(u"view-as-search-clear"_s);
    ASSERT_TRUE(waitShown(u"view-as-recent-header"_s));
    EXPECT_TRUE(shown(u"view-as-everyone-header"_s));
    EXPECT_TRUE(shown(u"view-as-user:bo"_s));
}

TEST_F(ViewAsSectionUi, AFailedRecentListOffersARetryWhileEveryoneStaysUsable)
{
    // Has to be set before the section opens, because opening it is what loads the recent list.
    failRecent = true;
    openSection();
    // The retry takes the place of the recent rows under their header, while the directory comes
    // from another request and stays usable.
    ASSERT_TRUE(waitShown(u"view-as-recent-retry"_s));
    EXPECT_TRUE(shown(u"view-as-recent-header"_s));
    EXPECT_TRUE(shown(u"view-as-user:ann"_s));
    EXPECT_TRUE(tappable(u"view-as-user:ann"_s));
    EXPECT_EQ(qml.item(u"view-as-recent-retry-button"_s)->property("semanticLabel").toString(),
              u"Retry loading recent people"_s);

    // The backend has to be well again before the tap, as the handler picks its answer when the
    // retry arrives.
    failRecent = false;
    qml.click(u"view-as-recent-retry-button"_s);
    ASSERT_TRUE(waitShown(u"view-as-recent:bo"_s));
    EXPECT_FALSE(shown(u"view-as-recent-retry"_s));
}

TEST_F(ViewAsSectionUi, PickingSomeoneViewsAsThemAndThePageFollows)
{
    openSection();
    ASSERT_TRUE(waitShown(u"view-as-user:bo"_s));

    // While the start for Bo runs, both of Bo's rows ignore taps; Ann's don't.
    server->setHoldAnswers(true);
    qml.click(u"view-as-user:bo"_s);
    ASSERT_TRUE(waitShown(u"view-as-confirm-start"_s));
    // The wording comes from Bo's directory entry: the role manager at the site North Basin.
    EXPECT_EQ(property(u"view-as-confirm-roles"_s, "text").toString(), u"Manager at North Basin"_s);
    qml.click(u"view-as-confirm-start"_s);
    // One held answer means that the start has reached the backend and is waiting there. The
    // settle after it lets the rows take on their busy state.
    ASSERT_TRUE(spinUntil([&] { return server->heldCount() == 1; }));
    settle();
    EXPECT_FALSE(tappable(u"view-as-user:bo"_s));
    EXPECT_FALSE(tappable(u"view-as-recent:bo"_s));
    // Busy applies to the person and not to the list, so Ann's row stays open to taps.
    EXPECT_TRUE(tappable(u"view-as-user:ann"_s));
    qml.click(u"view-as-recent:bo"_s);
    settle();
    EXPECT_FALSE(shown(u"view-as-confirm"_s)) << "a second tap on Bo asks nothing";

    // Holding is switched off before the release, so requests that follow the start are answered
    // straight away.
    server->setHoldAnswers(false);
    server->releaseHeld();
    ASSERT_TRUE(spinUntil([&] {
        settle();
        return app.container->read(isActingProvider);
    }));
    // Bo was tapped in both groups, yet only one start went out.
    EXPECT_EQ(sent("POST"), 1);
    // The shell leaves for the overview and shows the strip.
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_TRUE(waitShown(u"acting-as-identity"_s));

    // Back on the page: the viewing card, and the index's summary names Bo.
    openSection();
    ASSERT_TRUE(waitShown(u"view-as-viewing-card"_s));
    EXPECT_EQ(property(u"view-as-identity"_s, "title").toString(), u"Bo Lind"_s);
    // Settling has already used up some seconds, so slightly less than 3600 are left. The label
    // still says 60 because a part of a minute counts as a whole one.
    EXPECT_EQ(property(u"view-as-time-left"_s, "value").toString(), u"60 min"_s);
    EXPECT_EQ(app.container->read(viewAsSummaryProvider), (SettingsSummary{u"Bo Lind"_s, false}));
    EXPECT_FALSE(shown(u"view-as-resume-card"_s));
    EXPECT_TRUE(tappable(u"view-as-user:bo"_s)) << "the start is over";
    qml.picture(u"admin"_s, u"view-as-viewing-light"_s, ds::AppearanceMode::light);

    // The minutes move on with the clock, without anything else changing.
    app.clock.advance(61'000);
    // At most 3600 - 61 = 3539 seconds are left, or 58.98 minutes, which rounds up to 59.
    ASSERT_TRUE(spinUntil([&] {
        settle();
        return property(u"view-as-time-left"_s, "value").toString() == u"59 min"_s;
    }));

    // Stop: the card goes and the shell leaves for the overview.
    qml.click(u"view-as-stop"_s);
    // Waits for the app's own state to change, by which time the stop has been sent and the shell
    // has moved on.
    ASSERT_TRUE(spinUntil([&] {
        settle();
        return !app.container->read(isActingProvider);
    }));
    EXPECT_EQ(sent("DELETE"), 1);
    EXPECT_EQ(router->location(), u"/"_s);
}

TEST_F(ViewAsSectionUi, TurningActionsOnAsksFirstAndTurningThemOffDoesNot)
{
    openSection();
    ASSERT_TRUE(waitShown(u"view-as-user:bo"_s));
    startViewingFromRow(u"view-as-user:bo"_s);
    // The start left the shell on the overview, so the section has to be opened again to reach the
    // switch.
    openSection();
    ASSERT_TRUE(waitShown(u"view-as-allow-actions"_s));
    // Off to begin with, because the backend answers a start with allow_actions false.
    EXPECT_FALSE(property(u"view-as-allow-actions"_s, "value").toBool());

    // Cancelled: nothing is sent, the switch stays off.
    qml.click(u"view-as-allow-actions"_s);
    ASSERT_TRUE(waitShown(u"korvo-confirm-cancel"_s));
    EXPECT_EQ(property(u"korvo-confirm-message"_s, "text").toString(),
              u"Anything you do will be attributed to you, not to Bo Lind."_s);
    qml.click(u"korvo-confirm-cancel"_s);
    settle();
    // The cancelled question must not reach the backend, so the count is still zero.
    EXPECT_EQ(sent("PATCH"), 0);
    EXPECT_FALSE(property(u"view-as-allow-actions"_s, "value").toBool());

    // Confirmed: the switch moves once the answer is stored.
    qml.click(u"view-as-allow-actions"_s);
    ASSERT_TRUE(waitShown(u"korvo-confirm-confirm"_s));
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(spinUntil([&] {
        settle();
        return property(u"view-as-allow-actions"_s, "value").toBool();
    }));
    EXPECT_EQ(sent("PATCH"), 1);
    EXPECT_EQ(router->location(), u"/settings/view-as"_s) << "the same person: the page stays";

    // Off at once, without a question.
    qml.click(u"view-as-allow-actions"_s);
    ASSERT_TRUE(spinUntil([&] {
        settle();
        return !property(u"view-as-allow-actions"_s, "value").toBool();
    }));
    EXPECT_FALSE(shown(u"korvo-confirm-cancel"_s));
    // One request for switching on and one for switching off. The cancelled attempt added none.
    EXPECT_EQ(sent("PATCH"), 2);
}

TEST_F(ViewAsSectionUi, ASessionThatRunsOutIsNotOfferedForResumeInThisRun)
{
    // Set before the start, because the answer to it carries this expiry: 5 * 60 = 300 seconds.
    expiry = app.clock.nowUtc().addSecs(5 * 60);
    openSection();
    ASSERT_TRUE(waitShown(u"view-as-user:ann"_s));
    startViewingFromRow(u"view-as-user:ann"_s);
    openSection();
    ASSERT_TRUE(waitShown(u"view-as-viewing-card"_s));

    // The backend would still hand the session back; this run knows it ended.
    held = stateOf(personOf(u"ann"_s), false);
    // Moves the clock by 300,000 ms, the session's full 300 seconds, so it is over however little
    // time the settling has used.
    app.clock.advance(5 * 60 * 1000);
    ASSERT_TRUE(waitGone(u"view-as-viewing-card"_s));
    EXPECT_EQ(snack(), u"Stopped viewing as Ann — the hour ran out."_s);
    // Opening the page again gives it a fresh chance to offer the session the backend still holds.
    openSection();
    settle();
    EXPECT_FALSE(shown(u"view-as-resume-card"_s));
    EXPECT_FALSE(shown(u"view-as-viewing-card"_s));
    // Ann's row shows that the page has loaded, so the missing cards are a real result and not a
    // page still being built.
    EXPECT_TRUE(shown(u"view-as-user:ann"_s));
}

TEST_F(ViewAsSectionUi, ASessionHeldFromBeforeIsResumedFromItsCard)
{
    // Comes before the next line, since stateOf() copies the expiry into the held answer.
    expiry = app.clock.nowUtc().addSecs(45 * 60);
    held = stateOf(personOf(u"bo"_s), false);
    openSection();
    ASSERT_TRUE(waitShown(u"view-as-resume"_s));
    EXPECT_EQ(property(u"view-as-resume"_s, "title").toString(), u"Resume viewing as Bo Lind"_s);
    // 45 * 60 seconds less the few spent on settling still round up to 45 minutes.
    EXPECT_EQ(property(u"view-as-resume"_s, "value").toString(), u"45 min left"_s);
    EXPECT_FALSE(shown(u"view-as-viewing-card"_s));

    // The backend has let it go meanwhile: the card hides, nothing starts.
    held = R"({"active":false})";
    // The tap makes the app ask the backend again instead of relying on the state it read when the
    // page opened, and this time the answer is inactive.
    qml.click(u"view-as-resume"_s);
    ASSERT_TRUE(waitGone(u"view-as-resume-card"_s));
    EXPECT_FALSE(app.container->read(isActingProvider));
    // The card goes away without a message, since nothing was started that could have failed.
    EXPECT_FALSE(shown(u"korvo-snackbar-text"_s));

    // Read again with a session: resuming adopts it.
    held = stateOf(personOf(u"bo"_s), false);
    // A changed field at the backend reaches the page only through a new read. Invalidating the
    // provider drops the result it had and brings that read about.
    app.container->invalidate(resumableActingProvider);
    ASSERT_TRUE(waitShown(u"view-as-resume"_s));
    qml.click(u"view-as-resume"_s);
    ASSERT_TRUE(spinUntil([&] {
        settle();
        return app.container->read(isActingProvider);
    }));
    // The name comes from the held session's target, so it was adopted as the backend described
    // it.
    EXPECT_EQ(app.container->read(actingAsProvider)->displayName(), u"Bo Lind"_s);
    openSection();
    ASSERT_TRUE(waitShown(u"view-as-viewing-card"_s));
    // Once the session is running, the viewing card replaces the offer to resume it.
    EXPECT_FALSE(shown(u"view-as-resume-card"_s));
}
