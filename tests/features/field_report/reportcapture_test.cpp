// Report capture: the small pieces (report id, route tab, version text, panel
// entries), the app collector's bounded waits on the container's clock, and
// a capture on a dashboard page after a site switch, with one collector
// failing.
#include "reportcapturerig.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(ReportCapture, RouteTabsUidsVersionsAndIds)
{
    // The empty location and "/" both mean the overview. The query belongs neither to the tab nor
    // to the uid, so pumps-1?from=now-6h gives pumps-1, and a further path such as /panel/4 is cut
    // off as well. /dashboards/d has a tab but no uid, and a location outside the tabs, like
    // /splash, has neither.
    const struct {
        const char *location;
        std::optional<QString> tab;
        std::optional<QString> uid;
    } table[] = {
        {"", u"overview"_s, std::nullopt},
        {"/", u"overview"_s, std::nullopt},
        {"/?commandRun=r1", u"overview"_s, std::nullopt},
        {"/dashboards/d/pumps-1?from=now-6h&var-line=L1", u"dashboards"_s, u"pumps-1"_s},
        {"/dashboards/d/pumps-1/panel/4", u"dashboards"_s, u"pumps-1"_s},
        {"/dashboards", u"dashboards"_s, std::nullopt},
        {"/dashboards/d", u"dashboards"_s, std::nullopt},
        {"/alerts/abc", u"alerts"_s, std::nullopt},
        {"/team", u"team"_s, std::nullopt},
        {"/settings/account", u"settings"_s, std::nullopt},
        {"/whats-new", std::nullopt, std::nullopt},
        {"/splash", std::nullopt, std::nullopt},
    };
    for (const auto &row : table) {
        const QString location = QString::fromLatin1(row.location);
        EXPECT_EQ(routeTab(location), row.tab) << row.location;
        EXPECT_EQ(dashboardUidOfLocation(location), row.uid) << row.location;
    }

    // A build in brackets after the version is split off: 1.4.2 (417) gives 1.4.2 and 417. Without
    // one the build stays empty.
    EXPECT_EQ(splitVersionText(u"1.4.2 (417)"_s), std::pair(u"1.4.2"_s, u"417"_s));
    EXPECT_EQ(splitVersionText(u"1.4.2"_s), std::pair(u"1.4.2"_s, QString()));
    EXPECT_EQ(splitVersionText(u"1.4.2 beta"_s), std::pair(u"1.4.2 beta"_s, QString())) << "no match: all of it";
    EXPECT_EQ(splitVersionText(QString()), std::pair(QString(), QString()));

    // The 4 that opens the third group marks a random UUID, and 8, 9, a or b at the start of the
    // fourth its variant. The anchors also rule out the braces that QUuid::toString() adds by
    // default.
    static const QRegularExpression uuid(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
    const QString first = newReportId();
    EXPECT_TRUE(uuid.match(first).hasMatch()) << qPrintable(first);
    // Ids must differ from call to call, because the outbox ignores a second report under an id it
    // already holds.
    EXPECT_NE(first, newReportId());
}

TEST(ReportCapture, PanelEntriesCarryTheTraceAndItsCacheAge)
{
    // A fixed capture time: the cache age is counted from it and not from the machine's clock.
    const QDateTime captured = QDateTime::fromMSecsSinceEpoch(1'765'544'800'000, Qt::UTC);
    PanelTrace trace;
    trace.dashboardUid = u"pumps"_s;
    trace.panelId = 4;
    trace.title = u"Flow"_s;
    trace.type = u"stat"_s;
    trace.state = ReportPanelState::ok;
    trace.fromMs = 1;
    trace.toMs = 2;
    trace.intervalMs = 3;
    trace.seriesCount = 1;
    trace.pointCount = 12;
    trace.lastValue = 4.5;
    trace.lastText = u"4.5 m³/h"_s;
    trace.unit = u"m3h"_s;
    trace.thresholdState = ReportThresholdState::warning;
    trace.servedFromCache = true;
    // 90.5 seconds before the capture. The half second tells cutting off, which gives 90, from
    // rounding up to 91.
    trace.fetchedAt = captured.addMSecs(-90'500);
    trace.queryMs = 140;

    // Whether the panel is on screen comes in as the third argument, since the trace holds no
    // position.
    const ReportPanel cached = toReportPanel(trace, captured, false);
    EXPECT_EQ(cached.panelId, 4);
    EXPECT_EQ(cached.title, u"Flow"_s);
    EXPECT_FALSE(cached.onScreen);
    EXPECT_EQ(cached.pointCount, 12);
    EXPECT_EQ(cached.lastText, u"4.5 m³/h"_s);
    EXPECT_EQ(cached.thresholdState, ReportThresholdState::warning);
    EXPECT_EQ(cached.cacheAgeSeconds, 90) << "whole seconds, toward zero";
    EXPECT_EQ(cached.queryMs, 140);

    // fetchedAt is still set, so the flag alone decides whether an age is given.
    trace.servedFromCache = false;
    EXPECT_EQ(toReportPanel(trace, captured, true).cacheAgeSeconds, std::nullopt) << "a fresh trace has no cache age";
}

namespace {

using korvo::test::RcTile;
using korvo::test::rcInstant;

// The rig is a protected base, so tests use its clock, log and answers as their own members. The
// gtest hooks pass on to the rig, which gives each test a new container and disposes of it
// afterwards.
class ReportCaptureTest : public ::testing::Test, protected korvo::test::ReportCaptureRig {
protected:
    void SetUp() override { setUp(); }
    void TearDown() override { tearDown(); }
};

} // namespace

TEST_F(ReportCaptureTest, EachWaitOfTheAppCollectorEndsAfterTwoSeconds)
{
    // None of these three promises is ever settled, so only the clock can end the waits.
    Promise<QString> version;
    Promise<std::optional<ReportCodePush>> codePush;
    Promise<QString> deviceId;
    // The answers are put in place before the listen below, because the version provider copies
    // its future when it is built.
    versionAnswer = version.future();
    codePushAnswer = codePush.future();
    deviceIdAnswer = deviceId.future();
    // Watched, as the about section does; left alone, an auto-disposed
    // provider that has not answered goes on the next turn and ends the wait.
    const Subscription versionWatched = container->listen(appVersionProvider, [](const AsyncValue<QString> &) {});

    // Started without waiting for it, since the clock has to be moved while the capture is still
    // running.
    const Future<FieldReport> report = capture();
    // The waits run one after another: two seconds each, never longer.
    for (int wait = 0; wait < 3; ++wait) {
        // Lets the collector reach its next wait first; time advanced before that wait has begun
        // would not count towards it.
        korvo::testing::settleUntilQuiet();
        // One millisecond short the report must still be open, and the last millisecond ends the
        // wait. Were the three waits started together, all would end in the first round and the
        // check in the second would fail.
        clock->advance(ReportCapture::waitMs - 1);
        korvo::testing::settleUntilQuiet();
        EXPECT_FALSE(report.isSettled()) << "wait " << wait;
        clock->advance(1);
    }
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return report.isSettled(); }, u"the capture"_s));
    const FieldReport value = report.value();
    // What did not arrive is left empty or unset, and the report is delivered all the same.
    EXPECT_EQ(value.app.version, QString());
    EXPECT_EQ(value.app.build, QString());
    EXPECT_EQ(value.app.deviceId, QString());
    EXPECT_EQ(value.app.shorebirdPatch, std::nullopt);
    EXPECT_EQ(value.app.shorebirdTrack, std::nullopt);
    EXPECT_EQ(value.app.flavor, u"prod"_s) << "a wait that ran out is no collector failure";
    for (const QString &line : value.logTail)
        EXPECT_FALSE(line.startsWith(u"[capture]"_s)) << qPrintable(line);

    // Answers that come: the values, and the track while the updater is there.
    versionAnswer = Future<QString>::ready(u"2.0.1 (12)"_s);
    codePushAnswer = Future<std::optional<ReportCodePush>>::ready(ReportCodePush{3, true});
    deviceIdAnswer = Future<QString>::ready(u"device-7"_s);
    // These two providers were built with the silent futures and keep them until they are rebuilt.
    // The code push lookup reads its member at each call, so it needs no invalidation.
    container->invalidate(appVersionProvider);
    container->invalidate(thisDeviceIdProvider);
    const FieldReport answered = captured();
    EXPECT_EQ(answered.app.version, u"2.0.1"_s);
    EXPECT_EQ(answered.app.build, u"12"_s);
    EXPECT_EQ(answered.app.shorebirdPatch, 3);
    EXPECT_EQ(answered.app.shorebirdTrack, u"stable"_s);
    EXPECT_EQ(answered.app.deviceId, u"device-7"_s);
    EXPECT_EQ(answered.app.platform, u"windows"_s);
    // Appearance, wall mount and reduced motion come from the rig's overrides; width, pixel ratio
    // and text scale from the ReportMedia it hands to the capture.
    EXPECT_EQ(answered.app.appearance, u"dark"_s);
    EXPECT_TRUE(answered.app.wallMount);
    EXPECT_TRUE(answered.app.reduceMotion);
    EXPECT_EQ(answered.app.screenWidth, 1200);
    EXPECT_EQ(answered.app.devicePixelRatio, 1.5);
    EXPECT_EQ(answered.app.textScale, 1.25);
}

TEST_F(ReportCaptureTest, ADashboardPageAfterASiteSwitchNamesTheNewSiteAndItsPanels)
{
    const std::shared_ptr<RouteTrail> trail = container->read(routeTrailProvider);
    // The last recorded location becomes the page of the report; both stay in its trail, whose
    // size is checked below.
    trail->record(u"/"_s);
    trail->record(u"/dashboards/d/pumps?var-line=L1"_s);
    container->read(failureLogProvider)->record(u"GET"_s, u"/api/ds/query"_s, 502, u"badResponse: Bad Gateway"_s);
    // A panel of the old site's dashboard of the same uid traced before the switch.
    PanelTrace north;
    // South's dashboard has the same uid and also a panel 11, so the site slug is all that tells
    // this trace apart.
    north.siteSlug = u"north"_s;
    north.dashboardUid = u"pumps"_s;
    north.panelId = 11;
    north.title = u"Flow at north"_s;
    north.pointCount = 9;
    container->read(panelTraceStoreProvider)->record(north);

    site = Site{u"South basin"_s, u"south"_s};
    // Assigning the member changes nothing by itself: the providers that read it keep their value
    // until they are invalidated.
    container->invalidate(activeSiteProvider);
    container->invalidate(currentSiteDashboardsProvider);
    korvo::testing::settleUntilQuiet();
    // The page is known before the new site's dashboard arrived: once it has,
    // the report names that site's panels.
    auto held = container->listen(dashboardProvider(SiteDashboardKey{u"south"_s, u"pumps"_s}),
                                  [](const AsyncValue<CachedData<Dashboard>> &) {});
    // The capture lists a dashboard's own panels once it is loaded and falls back on the recorded
    // traces before that, so the load must be complete here.
    ASSERT_TRUE(korvo::testing::waitUntil(
        [&] { return container->read(dashboardProvider(SiteDashboardKey{u"south"_s, u"pumps"_s})).hasValue(); },
        u"the south dashboard"_s));
    // Of south's panels 11, 13 and 14, only 13 gets a trace of its own site.
    PanelTrace traced;
    traced.siteSlug = u"south"_s;
    traced.dashboardUid = u"pumps"_s;
    traced.panelId = 13;
    traced.title = u"Pressure"_s;
    traced.type = u"gauge"_s;
    traced.pointCount = 5;
    container->read(panelTraceStoreProvider)->record(traced);
    // RcTile reports a size of 1200 by 800, so a tile whose top is at 900 lies below the visible
    // part, and one at 0 within it.
    const RcTile below(QRectF(0, 900, 300, 200));
    const RcTile shown(QRectF(0, 0, 300, 200));
    const std::shared_ptr<PanelViewportRegistry> viewport = container->read(panelViewportRegistryProvider);
    // The registry is given pointers to tiles on this stack, so both are unregistered right after
    // the capture, before they go out of scope.
    viewport->registerTile(u"pumps"_s, 11, &below);
    viewport->registerTile(u"pumps"_s, 13, &shown);
    // Time spent on the page since its route was recorded, read back as secondsOnPage.
    clock->advance(5000);

    // The claims provider looks at the flag when it is built, so it has to be invalidated to start
    // throwing.
    claimsFail = true;
    container->invalidate(flClaimsProvider);
    korvo::testing::settleUntilQuiet();
    // One byte over the limit, and panel 13 named as the suspect.
    const FieldReport report = captured(QByteArray(ReportCapture::screenshotLimit + 1, 'p'), 13);
    viewport->unregisterTile(u"pumps"_s, 11, &below);
    viewport->unregisterTile(u"pumps"_s, 13, &shown);

    EXPECT_EQ(report.slug, u"south"_s);
    EXPECT_EQ(report.page.route, u"/dashboards/d/pumps?var-line=L1"_s);
    EXPECT_EQ(report.page.tab, u"dashboards"_s);
    EXPECT_EQ(report.page.dashboardUid, u"pumps"_s);
    EXPECT_EQ(report.page.dashboardTitle, u"Pumps at south"_s) << "never the old site's dashboard";
    EXPECT_EQ(report.page.dashboardVersion, 7);
    EXPECT_EQ(report.page.suspectPanelId, 13);
    EXPECT_GE(report.page.secondsOnPage, 5);
    QList<qint64> ids;
    for (const ReportPanel &panel : report.page.panels)
        ids << panel.panelId;
    // South's ids start at 11: the row is 12 and gives way to its children 13 and 14.
    EXPECT_EQ(ids, (QList<qint64>{11, 13, 14})) << "rows give way to their panels and are never listed";
    ASSERT_EQ(report.page.panels.size(), 3);
    EXPECT_EQ(report.page.panels[0].state, ReportPanelState::loading)
        << "the old site's trace of the same uid is no trace of this site: a placeholder";
    EXPECT_EQ(report.page.panels[0].title, u"Flow"_s);
    EXPECT_EQ(report.page.panels[0].pointCount, 0);
    EXPECT_FALSE(report.page.panels[0].onScreen);
    EXPECT_EQ(report.page.panels[1].pointCount, 5);
    EXPECT_TRUE(report.page.panels[1].onScreen);
    EXPECT_FALSE(report.page.panels[2].onScreen) << "a registered dashboard marks unregistered tiles off screen";

    // The failing session collector costs only the session.
    EXPECT_EQ(report.session.connection, u"unknown"_s);
    EXPECT_EQ(report.session.pushRegistration, u"unknown"_s);
    EXPECT_EQ(report.session.notificationPermission, u"unknown"_s);
    EXPECT_EQ(report.session.siteName, std::nullopt);
    EXPECT_EQ(report.app.version, u"1.4.2"_s);
    EXPECT_EQ(report.trail.size(), 2);
    ASSERT_EQ(report.recentFailures.size(), 1);
    EXPECT_EQ(report.recentFailures.first().status, 502);
    EXPECT_FALSE(report.screenshotPng) << "over the byte limit: dropped";
    // At least the request logged by the rig and the two notes of this capture, which stand at the
    // end of the tail.
    ASSERT_GE(report.logTail.size(), 3);
    EXPECT_TRUE(report.logTail.first().endsWith(u"[http-request] GET /x?api_key=***&q=1"_s))
        << qPrintable(report.logTail.first());
    // The second line from the end: the session's note comes before the one about the screenshot.
    EXPECT_EQ(report.logTail.at(report.logTail.size() - 2),
              u"[capture] session collector failed: claims unreadable at https://h.example/me?id_token=***"_s)
        << "notes are redacted too";
    EXPECT_EQ(report.logTail.last(),
              u"[capture] screenshot dropped: 1500001 bytes exceeds the 1500000 byte contract limit"_s);

    // The session itself, once its claims read again.
    claimsFail = false;
    container->invalidate(flClaimsProvider);
    korvo::testing::settleUntilQuiet();
    // Captured without a picture and with readable claims, so neither note may appear again.
    const FieldReport healthy = captured();
    EXPECT_EQ(healthy.session.siteName, u"South basin"_s);
    // The role held on south; on north the same claims give the operator role, so the role follows
    // the active site.
    EXPECT_EQ(healthy.session.role, u"manager"_s);
    EXPECT_EQ(healthy.session.entitledSites, (QStringList{u"north"_s, u"south"_s}));
    // From the online status, which the rig sets to false.
    EXPECT_EQ(healthy.session.connection, u"offline"_s);
    EXPECT_EQ(healthy.session.notificationPermission, u"granted"_s);
    // The rig's data is 42 seconds old at the start, and the clock has moved on 5 seconds.
    EXPECT_EQ(healthy.session.dataAgeSeconds, 47);
    EXPECT_EQ(healthy.page.panels.size(), 3);
    for (const QString &line : healthy.logTail)
        EXPECT_FALSE(line.startsWith(u"[capture]"_s)) << qPrintable(line);
}

TEST_F(ReportCaptureTest, TheOverviewTakesTheSitesOverviewDashboardAndCountsEveryPanelSeen)
{
    // Nothing recorded yet: the overview, whose dashboard is not loaded.
    const FieldReport report = captured();
    EXPECT_EQ(report.page.route, QString());
    EXPECT_EQ(report.page.tab, u"overview"_s);
    // The uid comes from the site's dashboard list, where the rig joins "overview-" and the slug.
    EXPECT_EQ(report.page.dashboardUid, u"overview-north"_s);
    EXPECT_EQ(report.page.dashboardTitle, std::nullopt);
    EXPECT_TRUE(report.page.panels.isEmpty());

    PanelTrace traced;
    // Slug and uid both have to match the page, or the trace would be left out like the old site's
    // trace in the test above.
    traced.siteSlug = u"north"_s;
    traced.dashboardUid = u"overview-north"_s;
    traced.panelId = 2;
    container->read(panelTraceStoreProvider)->record(traced);
    const FieldReport traces = captured();
    ASSERT_EQ(traces.page.panels.size(), 1) << "an unloaded dashboard lists its traces";
    EXPECT_TRUE(traces.page.panels.first().onScreen) << "no tile registered: every panel counts as seen";
}
