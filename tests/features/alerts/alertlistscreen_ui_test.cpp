// The alert list screen at "/alerts" in a window with the router: the
// landing's address, the arrival banner and its dismiss, the body faces,
// and pictures at compact and large widths in the three appearances.
#include "core/freshness/freshnessclock.h"
#include "core/kernel/container.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertsource.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "data/sites/fleetstatusprovider.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessiontoken.h"
#include "features/alerts/ui/alertlistscreenmodel.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "routing/approuter.h"
#include "router/fakerouterenvironment.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Shows the real QML screen in an engine that has a router and a provider container attached, with
// the data sources replaced by fixed answers. showAt sends the router to an address, loads the
// screen and waits until work has settled. Tests then read the screen's model and its visible
// items, and change the address or invalidate a provider to move it on. The fixture's alerts and
// failAlerts are read whenever the alert provider runs, so a change to them shows only after the
// next read.
class EmptyHistory final : public AlertHistorySource {
public:
    QCoro::Task<QList<AlertTimelineEvent>> history(QString, QDateTime, QDateTime) override
    {
        co_return QList<AlertTimelineEvent>{};
    }
};

// Its empty list is not what the screen shows, because the fixture overrides activeAlertsProvider
// itself. This source stands behind the actions, which finish at once and change nothing.
class QuietAlertSource final : public AlertSource {
public:
    QCoro::Task<QList<Alert>> activeAlerts() override { co_return QList<Alert>{}; }
    QCoro::Task<> acknowledge(QString) override { co_return; }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }
};

Alert listAlert(const QString &id, AlertSeverity severity, int minutesAgo)
{
    Alert a;
    a.fingerprint = id;
    // Id 7 gets the name that the banner test looks for; any other id gets the filter name.
    a.alertname = id == u"7"_s ? u"Clearwell level low"_s : u"Filter 3 headloss high"_s;
    a.summary = u"Reading outside its limit"_s;
    a.severity = severity;
    // Counted back from the real current time, as the fixture overrides no clock. For 12 minutes
    // the alert starts 720 seconds ago.
    a.startsAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    a.onCallId = id.toLongLong();
    a.labels = {{u"alertname"_s, a.alertname}, {u"equipment"_s, u"Filter 3"_s}};
    return a;
}

FlClaims managerClaims()
{
    FlClaims claims;
    claims.roles = {{u"north"_s, FlRole::manager}};
    return claims;
}

class AlertListScreenUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The router's environment holds the same shared state object, so what is set here reaches
        // the router that was built along with the fixture.
        state->snapshot = routing::test::signedIn();
        routing::RouterView::attachRouter(&qml.engine, &router);
        alerts = {listAlert(u"7"_s, AlertSeverity::critical, 12), listAlert(u"8"_s, AlertSeverity::warning, 40)};
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWith(activeAlertsProvider, [this](Ref) -> QCoro::Task<QList<Alert>> {
                // Read through the fixture on each run, not captured once. A test sets failAlerts
                // and invalidates the provider to make the next read throw.
                if (failAlerts)
                    throw std::runtime_error("offline");
                co_return QList<Alert>(alerts);
            }),
            overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(std::make_shared<QuietAlertSource>())),
            overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"North Basin"_s, u"north"_s})),
            overrideWithValue(clientsProvider, QList<Site>{Site{u"North Basin"_s, u"north"_s}}),
            overrideWith(fleetStatusProvider, [](Ref) -> QCoro::Task<FleetStatus> { co_return FleetStatus{}; }),
            overrideWithValue(alertHistorySourceProvider,
                              std::shared_ptr<AlertHistorySource>(std::make_shared<EmptyHistory>())),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"kim@plant.example"_s)),
            overrideWithValue(realClaimsProvider, std::optional<FlClaims>(managerClaims())),
        });
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    }
    void TearDown() override
    {
        // The screen goes first, since its items use the router and the container. The engine is
        // then detached from both before the container is destroyed, and the last settle lets work
        // already queued run out.
        qml.clear();
        routing::RouterView::attachRouter(&qml.engine, nullptr);
        attachContainer(&qml.engine, nullptr);
        container.reset();
        korvo::testing::settleUntilQuiet();
    }
    QQuickItem *showAt(const QString &location, int width, int height = 900)
    {
        // The address is set before the screen exists, so the screen's first build already sees
        // its alert id.
        router.go(location);
        // The screen is loaded straight from its QML file, not through a route, so "show" has to
        // be passed as a property by hand. Without the parameter the property is an empty string.
        const std::optional<QString> show = routing::parseLocation(location).value(u"show");
        QQuickItem *screen = qml.show(QUrl(u"qrc:/qt/qml/Korvo/Alerts/AlertListScreen.qml"_s), QSize(width, height),
                                      {{u"show"_s, show.value_or(QString())}});
        settle();
        return screen;
    }
    void settle() { korvo::testing::settleUntilQuiet(); }
    AlertListScreenModel *model() const
    {
        // Looked up afresh on each call, because showAt can put another screen in place. It is
        // null while nothing is shown or no model is found under the screen.
        return qml.shown() ? qml.shown()->findChild<AlertListScreenModel *>() : nullptr;
    }

    // Members are built in the order they are declared, and the router takes this state in its
    // initializer, so the state has to come before it.
    std::shared_ptr<routing::test::FakeState> state = std::make_shared<routing::test::FakeState>();
    routing::AppRouter router{std::make_unique<routing::test::FakeRouterEnvironment>(state)};
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    std::unique_ptr<ProviderContainer> container;
    QList<Alert> alerts;
    bool failAlerts = false;
};

} // namespace

TEST_F(AlertListScreenUi, BreachesLandingWithAnAlertIdKeepsTheIdAndShowsTheBanner)
{
    ASSERT_TRUE(showAt(u"/alerts?show=breaches&alertId=7"_s, 500));
    ASSERT_TRUE(model());
    // The landing changes the address by itself once the alerts are in, so the test waits for it.
    // "show" goes and alertId=7 stays, which is what the banner needs.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return router.location() == u"/alerts?alertId=7"_s; }))
        << router.location().toStdString();
    EXPECT_EQ(model()->state().breachRevealCount, 1);
    EXPECT_TRUE(model()->state().breachesExpanded);
    EXPECT_EQ(model()->status().phase, ScreenPhase::ready);
    QQuickItem *banner = qml.visibleItem(u"alert-list-arrival"_s);
    ASSERT_TRUE(banner);
    EXPECT_EQ(model()->state().arrivalAlertId, u"7"_s);

    QQuickItem *bannerText = qml.visibleItem(u"arrival-banner-text"_s);
    ASSERT_TRUE(bannerText);
    // Only the beginning is compared. "Clearwell level low" is the name listAlert gives to id 7,
    // so this also shows that the id was matched to its alert.
    EXPECT_TRUE(bannerText->property("text").toString().startsWith(u"Opened from alert · Clearwell level low · "_s))
        << bannerText->property("text").toString().toStdString();

    // Dismissed by its button: it goes, and the same id does not bring it back.
    QQuickItem *dismiss = qml.visibleItem(u"arrival-banner-dismiss"_s);
    ASSERT_TRUE(dismiss);
    qml.click(dismiss);
    settle();
    EXPECT_FALSE(model()->state().arrivalShown);
    EXPECT_FALSE(qml.visibleItem(u"alert-list-arrival"_s));
    // Going to the dismissed id again must not bring the banner back, while the move to id 8 below
    // must.
    router.go(u"/alerts?alertId=7"_s);
    settle();
    EXPECT_FALSE(model()->state().arrivalShown);
    router.go(u"/alerts?alertId=8"_s);
    settle();
    EXPECT_TRUE(model()->state().arrivalShown);
    EXPECT_EQ(model()->state().arrivalAlertId, u"8"_s);

    // An id that is not in the list: the banner without alert details.
    router.go(u"/alerts?alertId=99"_s);
    settle();
    ASSERT_TRUE(qml.visibleItem(u"arrival-banner-text"_s));
    EXPECT_EQ(qml.visibleItem(u"arrival-banner-text"_s)->property("text").toString(), u"Opened from alert"_s);
}

TEST_F(AlertListScreenUi, UnknownShowStaysAndAFailureShowsItsText)
{
    ASSERT_TRUE(showAt(u"/alerts?show=all"_s, 800));
    settle();
    // "all" is no known landing, so nothing asks for the address to change, even after a second
    // settle.
    EXPECT_EQ(router.location(), u"/alerts?show=all"_s);
    EXPECT_TRUE(model()->state().severityFilter.isEmpty());

    // Set before the invalidation, so that the read it causes already fails. The list had loaded
    // before, and the failure face must still take its place.
    failAlerts = true;
    container->invalidate(activeAlertsProvider);
    ASSERT_TRUE(korvo::testing::waitUntil(
        [&] { return model()->status().phase == ScreenPhase::failed; }));
    QQuickItem *failed = qml.visibleItem(u"alert-list-failed"_s);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->property("text").toString(),
              u"Couldn't load alerts. Check your connection and try again."_s);
    EXPECT_TRUE(qml.visibleItem(u"alert-list-title"_s)) << "the title stays";
}

TEST_F(AlertListScreenUi, Pictures)
{
    // One width on each side of the medium range: 500 is below 600, so compact, and 1400 is at
    // least 1200, so large.
    for (const int width : {500, 1400}) {
        ASSERT_TRUE(showAt(u"/alerts?alertId=7"_s, width, 1000));
        // The model is tested for null first, since it may not exist when the wait starts. A
        // picture taken before the ready phase would show another face.
        ASSERT_TRUE(korvo::testing::waitUntil(
            [&] { return model() && model()->status().phase == ScreenPhase::ready; }));
        settle();
        for (const auto &[mode, name] : {std::pair{ds::AppearanceMode::dark, "dark"},
                                          std::pair{ds::AppearanceMode::light, "light"},
                                          std::pair{ds::AppearanceMode::highContrast, "contrast"}}) {
            // The width goes into the first place and the appearance into the second, as in
            // alerts-500-dark. Two widths in three appearances give six names, so no picture
            // overwrites another.
            qml.picture(u"alerts-screen"_s, u"alerts-%1-%2"_s.arg(width).arg(QString::fromLatin1(name)), mode);
        }
    }
}
