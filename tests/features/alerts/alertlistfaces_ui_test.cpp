// The alert list screen's faces, each as a picture: the skeleton while the
// alerts load, the failure text, the list body with rows at two widths, and
// the body of a site with nothing standing. Faces are found by their names
// only, so the pictures compare across changes of the screen's model.
#include "clock/pinnedzone.h"
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertsource.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "data/sites/fleetstatusprovider.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessiontoken.h"
#include "qml/qmlfixture.h"
#include "router/fakerouterenvironment.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <QCoroSignal>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// An empty history that is ready at once, so nothing but the active alerts decides which face
// appears.
class FacesHistory final : public AlertHistorySource {
public:
    QCoro::Task<QList<AlertTimelineEvent>> history(QString, QDateTime, QDateTime) override
    {
        co_return QList<AlertTimelineEvent>{};
    }
};

// Fills the source that the screen may act on; each action finishes at once without effect. The
// rows do not come from here: activeAlertsProvider is overridden directly in SetUp.
class FacesAlertSource final : public AlertSource {
public:
    QCoro::Task<QList<Alert>> activeAlerts() override { co_return QList<Alert>{}; }
    QCoro::Task<> acknowledge(QString) override { co_return; }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }
};

// The id serves both as fingerprint and as on-call number, so it has to be numeric: toLongLong()
// turns other text into 0.
Alert facesAlert(const QString &id, AlertSeverity severity, const QDateTime &startsAt)
{
    Alert a;
    a.fingerprint = id;
    a.alertname = id == u"7"_s ? u"Clearwell level low"_s : u"Filter 3 headloss high"_s;
    a.summary = u"Reading outside its limit"_s;
    a.severity = severity;
    a.startsAt = startsAt;
    a.onCallId = id.toLongLong();
    a.labels = {{u"alertname"_s, a.alertname}, {u"equipment"_s, u"Filter 3"_s}};
    return a;
}

// Shows the real screen on a fake router, a virtual clock and overridden providers. A test sets
// hold, failAlerts or alerts first, then calls showAt() and pictures(), because the alerts
// provider reads these fields when it loads.
class AlertListFaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The router was already built with this shared state as a member, so the snapshot is
        // filled in place and not replaced by a new state object.
        state->snapshot = routing::test::signedIn();
        routing::RouterView::attachRouter(&qml.engine, &router);
        FlClaims claims;
        // The role is given for "north", the id of the active site below, so the claims apply to
        // the site on show.
        claims.roles = {{u"north"_s, FlRole::manager}};
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideClock(clock),
            overrideWith(activeAlertsProvider, [this](Ref) -> QCoro::Task<QList<Alert>> {
                // Checked before failAlerts, so a held load neither fails nor returns until the
                // gate is destroyed.
                if (hold) {
                    // Held until the gate goes (at the latest when the test ends).
                    QPointer<QObject> gate = hold.get();
                    // Keeps the provider loading for as long as the gate object lives. After that
                    // the coroutine goes on to read failAlerts and alerts, so the fixture must
                    // still exist when it resumes.
                    co_await qCoro(gate.data(), &QObject::destroyed);
                }
                // The exception ends the load with an error, which is what brings up the failure
                // face.
                if (failAlerts)
                    throw std::runtime_error("offline");
                co_return QList<Alert>(alerts);
            }),
            overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(std::make_shared<FacesAlertSource>())),
            overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"North Basin"_s, u"north"_s})),
            overrideWithValue(clientsProvider, QList<Site>{Site{u"North Basin"_s, u"north"_s}}),
            overrideWith(fleetStatusProvider, [](Ref) -> QCoro::Task<FleetStatus> { co_return FleetStatus{}; }),
            overrideWithValue(alertHistorySourceProvider,
                              std::shared_ptr<AlertHistorySource>(std::make_shared<FacesHistory>())),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"kim@plant.example"_s)),
            overrideWithValue(realClaimsProvider, std::optional<FlClaims>(claims)),
        });
        // The engine gets its router and container before any screen is shown, since the screen's
        // QML is created in showAt().
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    }
    void TearDown() override
    {
        // The order matters. Releasing the gate and settling lets a held load finish while the
        // container is alive; then the QML goes, before the router and container it uses are
        // detached; the container is destroyed after nothing in the engine refers to it.
        hold.reset();
        korvo::testing::settleUntilQuiet();
        qml.clear();
        routing::RouterView::attachRouter(&qml.engine, nullptr);
        attachContainer(&qml.engine, nullptr);
        container.reset();
        korvo::testing::settleUntilQuiet();
    }
    void showAt(int width)
    {
        // The route is set first so that the router already stands at the list when the screen is
        // created.
        router.go(u"/alerts"_s);
        // An ASSERT in a helper leaves the helper, not the test. If the screen fails to load, the
        // test goes on to pictures() and fails there as well.
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/Alerts/AlertListScreen.qml"_s), QSize(width, 900)));
        korvo::testing::settleUntilQuiet();
    }
    // Waits for the face named `name`, moves the pointer off the controls
    // (onto the title) and takes the picture in each appearance.
    void pictures(const QString &name, const QString &face)
    {
        // Waits for the named face because it may appear some time after the screen does; a
        // picture taken too early would show another face.
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return qml.visibleItem(name) != nullptr; },
                                              name.toUtf8().constData()));
        qml.hover(QPointF(2, 2));
        // Each face gives three pictures, named by face and appearance, for example
        // "skeleton-500-dark".
        for (const auto &[mode, word] : {std::pair{ds::AppearanceMode::dark, "dark"},
                                          std::pair{ds::AppearanceMode::light, "light"},
                                          std::pair{ds::AppearanceMode::highContrast, "contrast"}})
            qml.picture(u"alerts-faces"_s, u"%1-%2"_s.arg(face, QString::fromLatin1(word)), mode);
    }

    // The first member, so the zone is in place before anything else in the fixture is built and
    // is released after all of it.
    korvo::testing::PinnedZone zone;
    // 10:00 UTC on 4 March 2026. Alert ages are measured back from this fixed instant, so the
    // times in the pictures do not drift between runs.
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>(
        QDateTime::fromSecsSinceEpoch(1'772'618'400, Qt::UTC));
    // Declared before router, whose initialiser takes this pointer.
    std::shared_ptr<routing::test::FakeState> state = std::make_shared<routing::test::FakeState>();
    routing::AppRouter router{std::make_unique<routing::test::FakeRouterEnvironment>(state)};
    // Motion is reduced so that a picture does not depend on the moment within an animation at
    // which it is taken.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    std::unique_ptr<ProviderContainer> container;
    QList<Alert> alerts;
    bool failAlerts = false;
    // Null by default, which lets loads run through; a test that puts an object here stops them
    // until TearDown.
    std::unique_ptr<QObject> hold;
};

} // namespace

TEST_F(AlertListFaces, Skeleton)
{
    // Has to be set before showAt(): a load that starts without a gate would finish and the
    // skeleton would be gone.
    hold = std::make_unique<QObject>();
    showAt(500);
    pictures(u"alert-list-skeleton"_s, u"skeleton-500"_s);
    // The other two faces must be absent, so that a screen showing several at once does not pass.
    EXPECT_FALSE(qml.visibleItem(u"alert-list-failed"_s));
    EXPECT_FALSE(qml.visibleItem(u"alert-list-alerts-body"_s));
}

TEST_F(AlertListFaces, Failed)
{
    failAlerts = true;
    showAt(500);
    pictures(u"alert-list-failed"_s, u"failed-500"_s);
    EXPECT_FALSE(qml.visibleItem(u"alert-list-skeleton"_s));
}

TEST_F(AlertListFaces, BodyWithRows)
{
    // Taken from the virtual clock, so the rows start exactly 12 and 40 minutes before the
    // screen's own time.
    const QDateTime now = clock->nowUtc();
    alerts = {facesAlert(u"7"_s, AlertSeverity::critical, now.addSecs(-12 * 60)),
              facesAlert(u"8"_s, AlertSeverity::warning, now.addSecs(-40 * 60))};
    // Both widths run in one test on the same container, so the screen is shown twice over the
    // same alerts; the width in the face name keeps the pictures apart.
    for (const int width : {500, 1400}) {
        showAt(width);
        pictures(u"alert-list-alerts-body"_s, u"body-%1"_s.arg(width));
        EXPECT_FALSE(qml.visibleItem(u"alert-list-skeleton"_s));
    }
}

// The alerts stay empty and the load succeeds, so the list body must appear here too: an empty
// list is neither a failure nor a load in progress.
TEST_F(AlertListFaces, NothingStanding)
{
    showAt(500);
    pictures(u"alert-list-alerts-body"_s, u"empty-500"_s);
    EXPECT_FALSE(qml.visibleItem(u"alert-list-failed"_s));
}
