// Acknowledging from the overview's alarm band, end to end against the dev
// backend: one request to the on-call service, the alert list loaded again
// and the entry acknowledged; a refused acknowledgement is a notice and the
// entry stays as it was.
#include "alertroutes.h"
#include "bearerinterceptor.h"
#include "demoalerts.h"
#include "devbackendtest.h"

#include "core/freshness/freshnessclock.h"
#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertmutes.h"
#include "data/alerts/grafanagoalertsource.h"
#include "domain/session/sessiontoken.h"
#include "features/overview/ui/alarmbandmodel.h"
#include "http/taskfailure.h"

#include <QSignalSpy>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

// A real GrafanaGoAlertSource talks to the dev backend's routes, and a provider container stands
// between it and the band. The tests can therefore watch both ends: the entries the band shows and
// the changes the store signals.
class DevBackendAlarmBand : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        // The routes share this fixture's store, so an alert raised or resolved directly in a test
        // is what the next request sees. They are added before listen(), and the URLs below are
        // built after it because they contain port.
        routes = std::make_unique<dev::AlertRoutes>(backend, *identity, store);
        listen();
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        const QByteArray token = idTokenOf(demo.email);
        const HttpTimeouts timeouts{10'000, 10'000, 10'000};
        // Both clients get this same chain, so site requests and backend requests carry the same
        // demo user's token.
        const HttpClient::Chain interceptors{
            std::make_shared<korvo::test::BearerInterceptor>(token)};
        const auto backendClient =
            HttpClient::create(u"https://127.0.0.1:%1"_s.arg(port), timeouts, interceptors, defaultTimerFactory());
        const auto siteClient = HttpClient::create(u"https://127.0.0.1:%1/grafana/north-basin"_s.arg(port), timeouts,
                                                   interceptors, defaultTimerFactory());
        // The aliasing constructor with an empty owner gives a pointer that shares no ownership:
        // releasing it never deletes time, which belongs to the fixture and must outlive source.
        const std::shared_ptr<Clock> clock(std::shared_ptr<Clock>{}, &time);
        source = std::make_shared<GrafanaGoAlertSource>(siteClient, goAlertClientFor(backendClient, u"north-basin"_s),
                                                        backendClient, u"north-basin"_s, clock);
        const QString me = demo.email;
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)),
            overrideWith(activeAlertsProvider, [this](Ref ref) -> QCoro::Task<QList<Alert>> {
                // Counted when a load starts, before its request, so a load that later fails would
                // count too.
                ++loads;
                // The local copy sits in the coroutine's frame and keeps the source alive across
                // the co_await.
                const std::shared_ptr<AlertSource> s = ref.watch(alertSourceProvider);
                co_return co_await s->activeAlerts();
            }),
            overrideWithValue(overviewSnapshotProvider, std::optional<OverviewSnapshot>()),
            overrideWith(alarmConditionsProvider, [](Ref &ref) {
                // Until a list has arrived there is no value, and the conditions are built from an
                // empty list. That is why the tests spin for the entry after attaching the band.
                const AsyncValue<QList<Alert>> alerts = ref.watch(activeAlertsProvider);
                return buildAlarmConditions(nullptr, alerts.hasValue() ? alerts.value() : QList<Alert>(),
                                            u"plant-overview"_s);
            }),
            overrideWithValue(freshnessClockProvider, std::function<QDateTime()>([this] { return time.nowUtc(); })),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(me)),
            overrideWithValue(sessionSubjectProvider, std::optional<QString>(u"sub-demo"_s)),
            overrideWith(myAlertMutesProvider, [](Ref) -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); }),
        });
        acks = std::make_unique<QSignalSpy>(&store, &dev::DemoAlertStore::alertChanged);
    }
    void TearDown() override
    {
        // The band is attached to the container, so it goes first. The container follows while the
        // fixture its overrides capture is still whole, and only then does the base class tear
        // down.
        band.reset();
        container.reset();
        DevBackendTest::TearDown();
    }
    // The band's entry of the alert, once the band shows it.
    const AlarmBandEntry *entryOf(const QString &fingerprint) const
    {
        // An entry that is playing out is skipped, and null means no match, which lets callers
        // spin on the result. The pointer leads into the band's view, so the tests look the entry
        // up again for each check instead of keeping it.
        for (const AlarmBandDisplayEntry &d : band->view().display) {
            if (!d.leaving && d.entry.key == u"a:"_s + fingerprint)
                return &d.entry;
        }
        return nullptr;
    }
    int acknowledgements() const
    {
        int n = 0;
        for (const QList<QVariant> &change : *acks)
            n += change.at(1).value<dev::DemoAlertChange>() == dev::DemoAlertChange::acknowledged;
        return n;
    }

    // Declared before routes and acks, which both refer to it: members are destroyed in reverse
    // order, so the store outlives them.
    dev::DemoAlertStore store{time};
    std::unique_ptr<dev::AlertRoutes> routes;
    std::shared_ptr<GrafanaGoAlertSource> source;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<AlarmBandModel> band = std::make_unique<AlarmBandModel>();
    std::unique_ptr<QSignalSpy> acks;
    int loads = 0;
};

TEST_F(DevBackendAlarmBand, AcknowledgeSendsOneRequestAndTheListLoadsAgain)
{
    // Raised on another dashboard: an alert row of its own.
    const dev::DemoAlert paged = store.raise(
        u"north-basin"_s, {u"Chlorine dosing pump fault"_s, u"critical"_s, u"Pump stopped"_s, u"Dosing pump 2"_s,
                           u"chemical-dosing"_s, 3});
    // The fingerprint is the alert's id in decimal: id 42 gives "42", which entryOf() looks for
    // under the key "a:42".
    const QString fingerprint = QString::number(paged.id);
    band->setLayout(int(AlarmBandLayout::ledger));
    band->attachTo(*container);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return entryOf(fingerprint) != nullptr; }));
    ASSERT_EQ(entryOf(fingerprint)->ackFingerprint, fingerprint);
    // Taken after the first list has reached the band, so a higher count later means a further
    // load.
    const int before = loads;
    QSignalSpy notices(band.get(), &AlarmBandModel::notice);

    runTask(band->acknowledgeAlert(fingerprint));
    EXPECT_EQ(acknowledgements(), 1) << "one acknowledgement reached the on-call service";
    EXPECT_EQ(store.alert(paged.id)->ackBy, demo.email);
    // The acknowledged state reaches the band only with a later list, so this spins. The lookup is
    // tested for null first because the entry could be absent at some moment while the view is
    // rebuilt.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return entryOf(fingerprint) && entryOf(fingerprint)->acknowledged; }))
        << "the list loaded again";
    EXPECT_GT(loads, before);
    EXPECT_EQ(entryOf(fingerprint)->ackFingerprint, std::nullopt);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(band->subtitle(), u"all acknowledged"_s);
}

TEST_F(DevBackendAlarmBand, ARefusedAcknowledgementIsANoticeAndChangesNothing)
{
    const dev::DemoAlert paged = store.raise(
        u"north-basin"_s, {u"Clear-water reservoir low"_s, u"critical"_s, u"Level 28 %"_s, u"Reservoir"_s,
                           u"distribution"_s, 4});
    const QString fingerprint = QString::number(paged.id);
    band->attachTo(*container);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return entryOf(fingerprint) != nullptr; }));
    // The baseline for the equality check below, where a single further load would fail the test.
    const int before = loads;
    QSignalSpy notices(band.get(), &AlarmBandModel::notice);

    // Closed on the backend after the list was loaded: the on-call service refuses.
    store.resolve(paged.id);
    runTask(band->acknowledgeAlert(fingerprint));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), u"Couldn't acknowledge this alarm. Try again."_s);
    EXPECT_EQ(acknowledgements(), 0);
    EXPECT_EQ(loads, before) << "nothing is loaded again after a failure";
    // Still found although the store has resolved the alert, because the band shows the list it
    // loaded earlier. The assertion also guards the dereference on the next line.
    ASSERT_TRUE(entryOf(fingerprint));
    EXPECT_FALSE(entryOf(fingerprint)->acknowledged);
    EXPECT_TRUE(band->acknowledging().isEmpty()) << "the control is back";
}

} // namespace
