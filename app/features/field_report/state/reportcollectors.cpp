/*
 * Copies what the app's providers hold at the time of a capture into the parts of a field report.
 * Only collectApp suspends, with a bound on each of its waits; the other collectors take the
 * values at hand and treat a value still loading as absent. Outside those waits exceptions are
 * passed on, and the caller puts the matching fallback in place. collectApp and collectSession
 * also start from these fallbacks, so a field they cannot fill reads as it would after a failure.
 * collectPage joins the route, time window, dashboard, variables and panel traces.
 */
#include "features/field_report/state/reportcollectors.h"

#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/device/appversion.h"
#include "core/kernel/async.h"
#include "core/log/logprovider.h"
#include "core/push/devicepushstate.h"
#include "core/push/pushprompts.h"
#include "core/push/pushproviders.h"
#include "dashboard_state/freshness/freshnessnotifier.h"
#include "data/shellfeeds/shellfeeds.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/trace/panelviewportregistry.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/sites/activesiteprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "domain/session/claimsproviders.h"
#include "features/field_report/state/failurelog.h"
#include "features/field_report/state/markappstart.h"
#include "features/field_report/state/redaction.h"
#include "features/field_report/state/routetrail.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"

#include <QLocale>

namespace korvo {

using namespace Qt::StringLiterals;

ReportApp appFallback()
{
    // Only the platform is set; the other fields keep the defaults of ReportApp.
    ReportApp app;
    app.platform = u"windows"_s;
    return app;
}

ReportSession sessionFallback()
{
    ReportSession session;
    session.connection = u"unknown"_s;
    session.pushRegistration = u"unknown"_s;
    session.notificationPermission = u"unknown"_s;
    return session;
}

ReportPage pageFallback(const QDateTime &captureStart)
{
    ReportPage page;
    // A window of zero length at the capture's start, as the real one is not known.
    page.fromMs = captureStart.toMSecsSinceEpoch();
    page.toMs = page.fromMs;
    return page;
}

namespace {

QString appearanceName(ds::AppearanceMode mode)
{
    // Without a default case a compiler can point out a mode that is not handled. The return after
    // the switch covers a value outside the enumerators.
    switch (mode) {
    case ds::AppearanceMode::system:
        return u"system"_s;
    case ds::AppearanceMode::light:
        return u"light"_s;
    case ds::AppearanceMode::dark:
        return u"dark"_s;
    case ds::AppearanceMode::highContrast:
        return u"highContrast"_s;
    }
    return u"system"_s;
}

QString pushRegistrationName(PushRegistration registration)
{
    switch (registration) {
    case PushRegistration::unknown:
        return u"unknown"_s;
    case PushRegistration::registered:
        return u"registered"_s;
    case PushRegistration::noToken:
        return u"noToken"_s;
    case PushRegistration::elevated:
        return u"elevated"_s;
    case PushRegistration::failed:
        return u"failed"_s;
    }
    return u"unknown"_s;
}

// The value of `future` within the wait, or `fallback` when it fails or
// takes longer.
template<typename T>
QCoro::Task<T> boundedWait(Future<T> future, T fallback, std::shared_ptr<TimerFactory> timers)
{
    // A timeout and a failed future look the same to the caller: both give the fallback, and
    // neither adds a capture note. `timers` is held by value so that the factory lives as long as
    // the wait.
    try {
        const Future<T> bounded = withTimeout(std::move(future), ReportCapture::waitMs, *timers);
        T value = co_await bounded;
        co_return value;
    } catch (...) {
        co_return fallback;
    }
}

} // namespace

QCoro::Task<ReportApp> collectApp(Ref ref, TimeServices time, ReportMedia media)
{
    const std::shared_ptr<const AppConfig> config = ref.read(appConfigProvider);

    // The three waits run one after another, each starting its own limit, so if all of them time
    // out they take 6 s together.
    const QString versionText =
        co_await boundedWait(ref.read(appVersionProvider.future()), QString(), time.timers);
    const ReportCodePushLookup codePushLookup = ref.read(reportCodePushLookupProvider);
    // Calling an empty std::function would throw, so an empty lookup counts as an answer of none.
    const Future<std::optional<ReportCodePush>> codePushAnswer =
        codePushLookup ? codePushLookup() : Future<std::optional<ReportCodePush>>::ready(std::nullopt);
    const std::optional<ReportCodePush> codePush =
        co_await boundedWait(codePushAnswer, std::optional<ReportCodePush>(), time.timers);
    const QString deviceId = co_await boundedWait(ref.read(thisDeviceIdProvider.future()), QString(), time.timers);

    // No wait follows, so the values read from here on belong to one moment.
    ReportApp app = appFallback();
    const auto [version, build] = splitVersionText(versionText);
    app.version = version;
    app.build = build;
    if (codePush) {
        app.shorebirdPatch = codePush->patch;
        if (codePush->updaterAvailable)
            app.shorebirdTrack = u"stable"_s;
    }
    app.deviceId = deviceId;
    // A missing config is reported as beta.
    app.flavor = config && config->isProdConfig() ? u"prod"_s : u"beta"_s;
    // Turns Qt's form into the hyphenated one: "de_DE" becomes "de-DE".
    app.locale = QLocale::system().name().replace(u'_', u'-');
    const QDateTime now = time.clock->nowUtc();
    // Minutes east of UTC: 7200 s at UTC+2 gives 120. The offset is the one in force at `now`,
    // daylight saving included.
    app.timeZoneOffsetMinutes = now.toLocalTime().offsetFromUtc() / 60;
    app.appearance = appearanceName(ref.read(resolvedAppearanceProvider));
    app.wallMount = ref.read(wallMountActiveProvider);
    app.reduceMotion = ref.read(shellReduceMotionProvider);
    app.screenWidth = media.size.width();
    app.screenHeight = media.size.height();
    app.devicePixelRatio = media.devicePixelRatio;
    app.textScale = media.textScale.value_or(1.0);
    // The start comes from the system clock and `now` from the injected one, and a clock can also
    // be set back; a negative difference is reported as 0.
    app.uptimeSeconds = std::max<qint64>(0, markAppStart().msecsTo(now) / 1000);
    co_return app;
}

ReportSession collectSession(const Ref &ref, const QDateTime &now)
{
    const std::optional<FlClaims> claims = ref.read(flClaimsProvider);
    const std::optional<Site> site = ref.read(activeSiteProvider);
    const Freshness freshness = ref.read(freshnessProvider);

    ReportSession session = sessionFallback();
    // A role belongs to a site, so it needs both the claims and an active site. Otherwise the role
    // stays at its default.
    if (site && claims) {
        if (const std::optional<FlRole> role = claims->roleFor(site->slug))
            session.role = wire(*role);
    }
    session.superAdmin = claims && claims->superAdmin;
    if (claims)
        session.entitledSites = claims->entitledSites();
    if (site)
        session.siteName = site->name;
    const AsyncValue<bool> online = ref.read(onlineStatusProvider);
    const bool *isOnline = online.valueOrNull();
    // Only a known false means offline. While the status has no value the session counts as
    // online; "unknown" remains only when the whole collector fails.
    session.connection = isOnline && !*isOnline ? u"offline"_s : u"online"_s;
    if (freshness.lastUpdated)
        session.dataAgeSeconds = freshness.lastUpdated->msecsTo(now) / 1000;
    session.pushRegistration = pushRegistrationName(ref.read(pushRegistrationProvider));
    const AsyncValue<PushPermission> permission = ref.read(notificationPermissionProvider);
    // A permission without a value, or in another state than these two, stays "unknown".
    if (const PushPermission *held = permission.valueOrNull()) {
        if (*held == PushPermission::authorized)
            session.notificationPermission = u"granted"_s;
        else if (*held == PushPermission::denied)
            session.notificationPermission = u"denied"_s;
    }
    return session;
}

ReportPage collectPage(const Ref &ref, const QDateTime &captureStart, std::optional<qint64> suspectPanelId)
{
    const std::shared_ptr<RouteTrail> trail = ref.read(routeTrailProvider);
    const TimeRange window = ref.read(timeRangeProvider);

    ReportPage page;
    // With no current route this is empty, and routeTab then gives "overview" because there are no
    // path segments.
    page.route = trail->currentRoute().value_or(QString());
    page.tab = routeTab(page.route);
    page.secondsOnPage = trail->secondsOnCurrentPage();
    page.fromMs = window.from.toMSecsSinceEpoch();
    page.toMs = window.to.toMSecsSinceEpoch();
    page.suspectPanelId = suspectPanelId;

    std::optional<QString> uid = dashboardUidOfLocation(page.route);
    // An overview location carries no uid, so the site's own dashboard list has to name it.
    // Without that list the uid stays none.
    if (!uid && page.tab == u"overview"_s) {
        if (const std::optional<SiteDashboards> list = ref.read(currentSiteDashboardsProvider))
            uid = list->overviewUid;
    }
    page.dashboardUid = uid;
    // The variables, title and panels are all looked up by uid, so the page ends here with its
    // route, tab and window.
    if (!uid)
        return page;

    const std::optional<Site> site = ref.read(activeSiteProvider);
    std::optional<Dashboard> dashboard;
    if (site) {
        const SiteDashboardKey key{site->slug, *uid};
        const AsyncValue<CachedData<Dashboard>> loaded = ref.read(dashboardProvider(key));
        // Takes only what is already loaded. If there is nothing, `dashboard` stays none and the
        // panels below come from the traces alone.
        if (const CachedData<Dashboard> *held = loaded.valueOrNull())
            dashboard = held->data;
        // Read whether or not the dashboard has loaded, so the variables are reported in both
        // cases.
        const TemplateValues values = ref.read(variableStateProvider(key));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            page.variables.insert(it.key(), it.value());
    }
    if (dashboard) {
        page.dashboardTitle = dashboard->title;
        if (dashboard->version)
            page.dashboardVersion = *dashboard->version;
    }

    // Panels the user could see; with no tile of this dashboard mounted (the
    // overview's own layout) every panel counts as seen.
    const std::shared_ptr<PanelTraceStore> traces = ref.read(panelTraceStoreProvider);
    const std::shared_ptr<PanelViewportRegistry> viewport = ref.read(panelViewportRegistryProvider);
    const bool registered = viewport->hasRegistrations(*uid);
    const auto onScreen = [&](int panelId) { return !registered || viewport->isOnScreen(*uid, panelId); };
    // Another site's dashboard may have the same uid: its traces are not this page's.
    const QString slug = site ? site->slug : QString();
    // A trace without a slug is accepted, since nothing says it belongs elsewhere. With no active
    // site `slug` is empty and only such traces pass.
    const auto ofThisSite = [&](const PanelTrace &trace) { return trace.siteSlug.isEmpty() || trace.siteSlug == slug; };
    // Without the dashboard its panel list is unknown: only panels that left a trace can be
    // reported, in the order the store gives them.
    if (!dashboard) {
        for (const PanelTrace &trace : traces->forDashboard(*uid)) {
            if (ofThisSite(trace))
                page.panels.append(toReportPanel(trace, captureStart, onScreen(trace.panelId)));
        }
        return page;
    }
    // Each renderable panel except the rows gets exactly one entry, in the dashboard's order: its
    // trace when there is one of this site, else a placeholder.
    for (const Panel &panel : renderablePanels(*dashboard)) {
        if (panel.type == u"row"_s)
            continue;
        const std::optional<PanelTrace> trace = traces->traceFor(*uid, panel.id);
        if (trace && ofThisSite(*trace)) {
            page.panels.append(toReportPanel(*trace, captureStart, onScreen(panel.id)));
            continue;
        }
        // A panel with no trace yet is still listed, as loading and with the page's window, so
        // that the report shows it was part of the dashboard.
        ReportPanel placeholder;
        placeholder.panelId = panel.id;
        placeholder.title = panel.title;
        placeholder.type = panel.type;
        placeholder.onScreen = onScreen(panel.id);
        placeholder.state = ReportPanelState::loading;
        placeholder.fromMs = page.fromMs;
        placeholder.toMs = page.toMs;
        placeholder.intervalMs = window.intervalMs();
        if (panel.fieldConfig)
            placeholder.unit = panel.fieldConfig->defaults.unit;
        page.panels.append(placeholder);
    }
    return page;
}

QList<TrailEntry> collectTrail(const Ref &ref)
{
    return ref.read(routeTrailProvider)->entries();
}

QList<RecentFailure> collectRecentFailures(const Ref &ref)
{
    return ref.read(failureLogProvider)->entries();
}

QStringList collectLogTail(const Ref &ref)
{
    const std::shared_ptr<AppLog> log = ref.read(logProvider);
    // `log` is held until the end of the function so that a reference into it stays valid.
    const QList<LogRecord> &history = log->history();
    QStringList lines;
    // The last 120 records, in the order of the history: of 300 it starts at index 180. With 50
    // the difference is -70, which the signed type can hold and max raises to 0.
    for (qsizetype i = std::max<qsizetype>(0, history.size() - ReportCapture::logTailLimit); i < history.size(); ++i) {
        const LogRecord &record = history.at(i);
        QString line = record.time.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s) + u" ["_s + record.title + u"] "_s + record.message;
        // The error's type stands in only when there is no message.
        if (record.hasError() || !record.errorMessage.isEmpty())
            line += u" | "_s + (record.errorMessage.isEmpty() ? record.errorType : record.errorMessage);
        // The whole line is redacted and cut at once, so the time and title count towards the
        // limit and the error text at the end is the first to go.
        lines.append(redactLogLine(line));
    }
    return lines;
}

std::optional<QString> collectSlug(const Ref &ref)
{
    const std::optional<Site> site = ref.read(activeSiteProvider);
    // No active site is a normal answer and adds no capture note, unlike a read that throws.
    if (!site)
        return std::nullopt;
    return site->slug;
}

} // namespace korvo
