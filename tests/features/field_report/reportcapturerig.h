/*
 * Builds a provider container with fixed answers and a virtual clock, so that a field report can
 * be captured without a backend or a window. setUp() fills the container; a test then changes
 * members such as `site` or `versionAnswer`, invalidates the providers that read them, and calls
 * capture() or captured(). Many overrides hold a pointer to the rig, so the rig has to outlive its
 * container, and tearDown() disposes of the container while the members still exist. The small
 * helpers supply the dashboards, the data age and the tile positions those answers are made of.
 */
#pragma once
// The report capture's test rig, shared by the capture's tests and the
// scenarios that file what it captured.
#include "clock/virtualclock.h"
#include "settle/settle.h"
#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/device/appversion.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/log/applog.h"
#include "core/log/logprovider.h"
#include "core/push/devicepushstate.h"
#include "core/push/pushproviders.h"
#include "dashboard_state/freshness/freshnessnotifier.h"
#include "data/shellfeeds/shellfeeds.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/trace/panelviewportregistry.h"
#include "data/sites/activesiteprovider.h"
#include "domain/session/claimsproviders.h"
#include "features/field_report/state/failurelog.h"
#include "features/field_report/state/reportcapture.h"
#include "features/field_report/state/routetrail.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvo::test {

using namespace Qt::StringLiterals;

// The one instant the rig counts from: the clock starts here, the dashboards were fetched here,
// and the age of the data is set relative to it.
inline constexpr qint64 rcInstant = 1'765'544'800'000;

// A freshness that does not follow the app's feeds: data last arrived at a
// fixed time.
class RcFreshness : public FreshnessNotifier {
public:
    explicit RcFreshness(std::optional<QDateTime> at)
        : m_at(std::move(at))
    {
    }
    // Live even though the rig's online status is false, so an "offline" in a report cannot have
    // come from here.
    Freshness build() override { return Freshness{m_at, ds::ConnectionStatus::Live}; }

private:
    std::optional<QDateTime> m_at;
};

// The id doubles as the vertical grid position, so panels stand on the page in the order of their
// ids. The "panels" key is added only when there are children.
inline QJsonObject rcPanel(int id, const QString &type, const QString &title, QJsonArray children = {})
{
    QJsonObject panel{{u"id"_s, id}, {u"type"_s, type}, {u"title"_s, title},
                      {u"gridPos"_s, QJsonObject{{u"x"_s, 0}, {u"y"_s, id}, {u"w"_s, 6}, {u"h"_s, 4}}}};
    if (!children.isEmpty())
        panel.insert(u"panels"_s, children);
    return panel;
}

// Uses four ids from firstId on: a stat, a row, and inside the row a gauge and a text. With 11
// that makes 11, row 12, 13 and 14; with 1 it makes 1 to 4. The two ranges do not overlap, so an
// id tells which site's dashboard was read.
inline Dashboard rcDashboard(const QString &uid, const QString &title, int firstId)
{
    const QJsonObject json{
        {u"uid"_s, uid},
        {u"title"_s, title},
        {u"version"_s, 7},
        {u"panels"_s,
         QJsonArray{rcPanel(firstId, u"stat"_s, u"Flow"_s),
                    rcPanel(firstId + 1, u"row"_s, u"Pumps"_s,
                            QJsonArray{rcPanel(firstId + 2, u"gauge"_s, u"Pressure"_s),
                                       rcPanel(firstId + 3, u"text"_s, u"Notes"_s)})}}};
    return Dashboard::fromJson(json);
}

// A tile that says where it stands.
class RcTile final : public PanelTileProbe {
public:
    explicit RcTile(QRectF at)
        : m_at(at)
    {
    }
    // The same 1200 by 800 that capture() passes as the size of the page.
    std::optional<TilePlacement> placement() const override { return TilePlacement{m_at, QSizeF(1200, 800)}; }

private:
    QRectF m_at;
};

// A capture service over a container of fixed answers: the north basin
// active, its "pumps" dashboard (and the south basin's) at hand, the clock
// at `rcInstant`, one request in the log. Its members are changed by the
// tests and read by the providers at each capture.
class ReportCaptureRig {
public:
    // `extra`: further overrides, of providers the rig leaves alone.
    void setUp(std::vector<Override> extra = {})
    {
        // Set before the container exists, so no provider can see an earlier time.
        clock->advanceTo(QDateTime::fromMSecsSinceEpoch(rcInstant, Qt::UTC));
        // Carries a key in its query, so that each capture also shows whether the log tail is
        // masked: the report must read api_key=***.
        LogRecord request;
        request.level = LogLevel::Info;
        request.key = u"http-request"_s;
        request.title = u"http-request"_s;
        request.message = u"GET /x?api_key=abc&q=1"_s;
        log->add(request);
        // Values given with overrideWithValue are fixed here, while the lambdas that hold `this`
        // read the rig's members when their provider is built.
        std::vector<Override> overrides{
            overrideWithValue(clockProvider, TimeServices{clock, clock}),
            overrideWithValue(appConfigProvider, std::shared_ptr<const AppConfig>(std::make_shared<ProdConfig>())),
            overrideWithValue(logProvider, log),
            overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
            overrideWithValue(wallMountActiveProvider, true),
            overrideWithValue(shellReduceMotionProvider, true),
            overrideWithValue(onlineStatusProvider, false),
            overrideWith(appVersionProvider, [this](Ref) -> QCoro::Task<QString> {
                // Copied into the coroutine before it waits, so a test may put a new future into
                // the member while this one is still open.
                const Future<QString> version = versionAnswer;
                co_return co_await version;
            }),
            overrideWith(thisDeviceIdProvider, [this](Ref) -> QCoro::Task<QString> {
                const Future<QString> id = deviceIdAnswer;
                co_return co_await id;
            }),
            overrideWith(reportCodePushLookupProvider, [this](Ref &) {
                // Returns a function that reads the member at each call, so a new answer counts
                // without rebuilding the provider.
                return ReportCodePushLookup([this] { return codePushAnswer; });
            }),
            overrideWith(notificationPermissionProvider, [](Ref) -> QCoro::Task<PushPermission> {
                co_return PushPermission::authorized;
            }),
            overrideWith(freshnessProvider, [] {
                return std::unique_ptr<FreshnessNotifier>(
                    new RcFreshness(QDateTime::fromMSecsSinceEpoch(rcInstant - 42'000, Qt::UTC)));
            }),
            overrideWith(flClaimsProvider, [this](Ref &) -> std::optional<FlClaims> {
                // The thrown text holds a token, so tests can check that the capture masks its own
                // notes too.
                if (claimsFail)
                    throw std::runtime_error("claims unreadable at https://h.example/me?id_token=abc");
                FlClaims claims;
                // Different roles on the two sites, so the role in a report shows which site it
                // was taken for.
                claims.roles = {{u"north"_s, FlRole::operatorRole}, {u"south"_s, FlRole::manager}};
                return claims;
            }),
            overrideWith(activeSiteProvider, [this](Ref &) { return site; }),
            overrideWith(currentSiteDashboardsProvider, [this](Ref &) {
                // Needs `site` to be set, as it is read without a check.
                return std::optional<SiteDashboards>(SiteDashboards{u"overview-"_s + site->slug, {}, site->slug, {}});
            }),
        };
        // Both sites have a dashboard under the uid "pumps", so a mix-up between sites shows in
        // the title and in the panel ids.
        for (const auto &[slug, firstId] : {std::pair{u"north"_s, 1}, std::pair{u"south"_s, 11}}) {
            const Dashboard dashboard = rcDashboard(u"pumps"_s, u"Pumps at "_s + slug, firstId);
            overrides.push_back(overrideWith(dashboardProvider(SiteDashboardKey{slug, u"pumps"_s}),
                                             [dashboard](Ref) -> QCoro::Task<CachedData<Dashboard>> {
                                                 co_return CachedData<Dashboard>{
                                                     dashboard, QDateTime::fromMSecsSinceEpoch(rcInstant, Qt::UTC), false};
                                             }));
        }
        for (Override &o : extra)
            overrides.push_back(std::move(o));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    void tearDown()
    {
        // Disposed of first and settled after, so work that the disposal sets off can end while
        // the clock, the log and the answers are still there.
        container->dispose();
        korvo::testing::settleUntilQuiet();
        container.reset();
    }

    // Returns as soon as the capture is started, for tests that move the clock or check the report
    // while it is open.
    Future<FieldReport> capture(std::optional<QByteArray> screenshot = std::nullopt, std::optional<qint64> suspect = {})
    {
        const std::shared_ptr<ReportCapture> service = container->read(reportCaptureProvider);
        return Future<FieldReport>::fromTask(
            service->capture(ReportMedia{QSizeF(1200, 800), 1.5, 1.25}, std::move(screenshot), suspect));
    }
    // For captures whose answers are at hand. The clock is not moved here, so a capture that waits
    // for a silent answer would not end.
    FieldReport captured(std::optional<QByteArray> screenshot = std::nullopt, std::optional<qint64> suspect = {})
    {
        const Future<FieldReport> report = capture(std::move(screenshot), suspect);
        EXPECT_TRUE(korvo::testing::waitUntil([&] { return report.isSettled(); }, u"the capture"_s));
        return report.value();
    }

    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    std::shared_ptr<AppLog> log = std::make_shared<AppLog>();
    // Ready from the start, so the collector's waits end without the clock unless a test puts in
    // an open future.
    Future<QString> versionAnswer = Future<QString>::ready(u"1.4.2 (417)"_s);
    Future<QString> deviceIdAnswer = Future<QString>::ready(u"device-7"_s);
    Future<std::optional<ReportCodePush>> codePushAnswer = Future<std::optional<ReportCodePush>>::ready(std::nullopt);
    bool claimsFail = false;
    std::optional<Site> site = Site{u"North basin"_s, u"north"_s};
    // The last member, so destroyed first: its overrides point back into the members above.
    std::unique_ptr<ProviderContainer> container;
};


} // namespace korvo::test
