/*
 * Loads one panel's frames from the first of three sources that has them, and keeps the signals
 * around the load in step. panelDataRun registers its disposal hooks, begins the load, lets
 * windowFor settle the window and hands over to _resolvePanelData. A failure may leave a pin, is
 * marked and traced unless it is a cancellation, and is rethrown for the retry policy. A success
 * clears the mark, settles the load and bumps the delivery signal only for fresh frames not served
 * last time. Two keep-alive tables carry marks from one run to the next. After an await,
 * ref.mounted() must be checked before ref is used again.
 */
#include "data/sitedata/pipeline/paneldata.h"

#include "core/errors/reporterror.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/nextturn.h"
#include "data/signals/failingpanels.h"
#include "data/signals/paneldeliverysignal.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/live/liveproviders.h"
#include "data/sitedata/pipeline/korvoquerydata.h"
#include "data/sitedata/pipeline/panelqueryretry.h"
#include "data/sitedata/pipeline/querypins.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/trace/paneltrace.h"
#include "core/errors/stateerror.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/timewindow/timerangenotifier.h"
#include "data/timewindow/windowedloads.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace korvo {

using namespace Qt::StringLiterals;

QList<Panel> renderablePanels(const Dashboard &dashboard)
{
    QList<Panel> out;
    for (const Panel &panel : dashboard.panels) {
        if (panel.type == u"row"_s) {
            // A row's own refused flag is not consulted: its folded panels are judged one by one,
            // and a row without a list adds nothing. Panels [A, row [B, C refused], D] give [A, B,
            // D].
            if (panel.panels) {
                for (const Panel &inner : *panel.panels) {
                    if (!inner.refused)
                        out.append(inner);
                }
            }
            continue;
        }
        if (!panel.refused)
            out.append(panel);
    }
    return out;
}

namespace {

// What a successful resolution hands back to panelDataRun: the value to return, the panel for the
// trace, and the mark to compare with the last one served.
struct PanelResolution {
    PanelData cached;
    Panel panel;
    // What was served when it was no fresh answer (a push, a consolidated
    // result): serving the same again is no new delivery. Empty for an answer
    // of the panel's own query.
    QString servedMark;
};

// What a push must match to stand in for the panel's own query: the data
// source, the query text as sent and the window's length.
QString panelQueryIdentity(const DataSourceRef &datasource, const QList<Target> &targets, const TemplateValues &values,
                           const QList<TemplateVariable> &variables, const TimeRange &window)
{
    // The \x01 separators keep neighbouring fields from running together. The SQL goes in after
    // interpolation, so a changed variable value changes the identity.
    QString identity = datasource.uid + u'\x01' + datasource.type.value_or(QString());
    for (const Target &target : targets)
        identity += u'\x01' + interpolateVariables(target.rawSql, values, variables);
    // Only the length counts, so a sliding window keeps its identity: 10:00 to 11:00 and 10:01 to
    // 11:01 both end in 3600000.
    return identity + u'\x01' + QString::number(window.durationMs());
}

// The first renderable panel with the id, found without copying the others;
// a refused panel has no data to load.
std::optional<Panel> panelWithId(const Dashboard &dashboard, int panelId)
{
    // Must accept the same panels as renderablePanels; one listed there but missed here would fail
    // its load as not found.
    for (const Panel &panel : dashboard.panels) {
        if (panel.type == u"row"_s) {
            if (panel.panels) {
                for (const Panel &inner : *panel.panels) {
                    if (inner.id == panelId && !inner.refused)
                        return inner;
                }
            }
            continue;
        }
        if (panel.id == panelId && !panel.refused)
            return panel;
    }
    return std::nullopt;
}

// The panel for a failure's trace: from the dashboard already loaded, if any.
std::optional<Panel> _panelIfKnown(const Ref &ref, const PanelKey &key)
{
    try {
        // Read, not watched, so that tracing a failure adds no dependency. The local must outlive
        // the pointer taken from it below.
        const AsyncValue<CachedData<Dashboard>> current =
            ref.read(dashboardProvider(SiteDashboardKey{key.slug, key.dashboardUid}));
        const CachedData<Dashboard> *dashboard = current.valueOrNull();
        if (!dashboard)
            return std::nullopt;
        return panelWithId(dashboard->data, key.panelId);
    } catch (...) {
        return std::nullopt;
    }
}

// Hands the run's outcome to the trace store; never fails.
void _recordPanelTrace(const Ref &ref, const PanelKey &key, const std::optional<Panel> &panel, const QDateTime &started,
                      const PanelData *value, const std::exception_ptr &failure)
{
    // Runs just before a failure is rethrown or a success is returned. An exception escaping from
    // here would replace the first or turn the second into a failure.
    try {
        std::optional<PanelFrameSummary> summary;
        if (panel) {
            const PanelFrameSummariser summarise = ref.read(panelFrameSummariserProvider);
            summary = summarise(value ? value->data : QList<DataFrame>(), *panel);
        }
        PanelTrace trace;
        trace.siteSlug = key.slug;
        trace.dashboardUid = key.dashboardUid;
        trace.panelId = key.panelId;
        if (panel) {
            trace.title = panel->title;
            trace.type = panel->type;
        }
        // A failure decides the state whatever the summary says. Without one, at least one point
        // is needed for ok, so frames that hold no points count as nodata.
        if (failure)
            trace.state = ReportPanelState::error;
        else
            trace.state = summary && summary->pointCount > 0 ? ReportPanelState::ok : ReportPanelState::nodata;
        if (failure)
            trace.error = describeError(failure);
        const TimeRange window = ref.read(timeRangeProvider);
        trace.fromMs = window.from.toMSecsSinceEpoch();
        trace.toMs = window.to.toMSecsSinceEpoch();
        trace.intervalMs = window.intervalMs();
        if (summary) {
            trace.seriesCount = summary->seriesCount;
            trace.pointCount = summary->pointCount;
            trace.lastValue = summary->lastValue;
            trace.minValue = summary->minValue;
            trace.maxValue = summary->maxValue;
            trace.lastText = summary->lastText;
            trace.minText = summary->minText;
            trace.maxText = summary->maxText;
            trace.unit = summary->unit;
            trace.thresholdState = summary->thresholdState;
        }
        if (value) {
            trace.servedFromCache = value->isStale;
            trace.fetchedAt = value->fetchedAt;
        }
        // Counted from the start of the run, so waiting for a pin to fall due and loading the
        // dashboard are included.
        trace.queryMs = started.msecsTo(ref.read(clockProvider).clock->nowUtc());
        ref.read(panelTraceStoreProvider)->record(std::move(trace));
    } catch (...) {
        // A trace is a courtesy to field reports; the panel's outcome stands.
    }
}

// The first source that applies: the consolidated slice, pushed frames, the
// panel's own query.
QCoro::Task<PanelResolution> _resolvePanelData(Ref ref, PanelKey key, TimeRange window, QueryCancel cancel,
                                              std::shared_ptr<WindowedLoads> loads)
{
    const SiteDashboardKey dashboardKey{key.slug, key.dashboardUid};
    const Future<CachedData<Dashboard>> dashboardLoad = ref.watch(dashboardProvider(dashboardKey).future());
    const CachedData<Dashboard> loaded = co_await dashboardLoad;
    // The run may have been disposed during the await. This exception takes the cancellation path
    // in panelDataRun: no failure mark, no trace and no retry.
    if (!ref.mounted())
        throw QueryCancelledException();
    // Refers to the copy held in the coroutine frame, so it stays valid across the awaits below.
    const Dashboard &dashboard = loaded.data;
    const std::optional<Panel> found = panelWithId(dashboard, key.panelId);
    if (!found)
        throw StateError(u"panel %1 not found in %2"_s.arg(key.panelId).arg(key.dashboardUid));
    const Panel panel = *found;

    if (panel.korvo && dashboard.korvo && !dashboard.korvo->queries.isEmpty()) {
        const KorvoBinding &binding = *panel.korvo;
        bool windowed = false;
        // Finds out which of the two consolidated requests carries the bound query. An id the spec
        // does not list leaves windowed false, so the request for the other queries is awaited.
        for (const KorvoQuery &query : dashboard.korvo->queries) {
            if (query.id == binding.query) {
                windowed = isWindowedKorvoQuery(query);
                break;
            }
        }
        const KorvoQueryKey consolidatedKey{key.slug, key.dashboardUid, windowed};
        const Future<KorvoQueryResult> consolidatedLoad =
            ref.watch(korvoQueryDataProvider(consolidatedKey).future());
        // A failed consolidated request leaves through this await and fails the panel. Only a
        // result that lacks the bound id falls through to the sources below.
        const KorvoQueryResult consolidated = co_await consolidatedLoad;
        if (!ref.mounted())
            throw QueryCancelledException();
        const auto frames = consolidated.byQuery.constFind(binding.query);
        if (frames != consolidated.byQuery.cend()) {
            // Changes with each new fetch but not with a rebuild over the same result: a windowed
            // result fetched at 5000 ms gives "korvo|w|5000". The w or n keeps the two requests
            // apart when their times are equal.
            const QString mark = u"korvo|"_s + (windowed ? u"w|"_s : u"n|"_s)
                                 + QString::number(consolidated.fetchedAt.toMSecsSinceEpoch());
            co_return PanelResolution{PanelData{sliceForPanel(*frames, binding), consolidated.fetchedAt, false}, panel,
                                      mark};
        }
    }

    // Watched only from here on. A panel served above sees variable changes through the
    // consolidated provider, which re-runs with them itself.
    const TemplateValues values = ref.watch(variableStateProvider(dashboardKey));
    const DataSourceRef datasource = resolveDatasource(panel.datasource, panel.targets, values, dashboard);

    // Pushed frames stand in for the query they answer, and only for that
    // one; the live sync invalidates the panel when newer ones arrive. Frames
    // from before the feed went down, or older than the window's refresh, are
    // served as stale.
    const std::shared_ptr<PanelKeyRegistry> registry = ref.read(panelKeyRegistryProvider);
    const std::shared_ptr<DataPushCache> pushes = ref.read(dataPushCacheProvider);
    // The same string is recorded with the query's cache key at the end of this function. Both
    // uses must share one way of building it, or pushes would no longer match the panel.
    const QString identity = panelQueryIdentity(datasource, panel.targets, values, dashboard.templating, window);
    if (const std::optional<QString> cacheKey = registry->pushKeyFor(key, identity)) {
        if (std::optional<DataPushEntry> entry = pushes->entry(*cacheKey)) {
            const QDateTime now = ref.read(clockProvider).clock->nowUtc();
            // Stale frames are still served, but the flag keeps panelDataRun from counting them as
            // a delivery.
            const bool stale = !pushes->isCurrent(*entry, now, windowRefreshMs(window));
            const QString mark = u"push|"_s + *cacheKey + u'|' + QString::number(entry->seq) + u'|'
                                 + QString::number(entry->pushedAt.toMSecsSinceEpoch());
            co_return PanelResolution{PanelData{std::move(entry->frames), entry->pushedAt, stale}, panel, mark};
        }
    }

    // Begins the load a second time, now with true: from here the panel's own query runs, whereas
    // the call in panelDataRun passes false for any source.
    loads->begin(key, true);
    const std::shared_ptr<QueryRepository> repository = ref.watch(queryRepositoryProvider(key.slug));
    const bool online = watchOnline(ref);
    const std::optional<QueryCancel> queryCancel = cancel;
    const QList<Target> targets = panel.targets;
    const QList<TemplateVariable> variables = dashboard.templating;
    const QueryAnswer answer =
        co_await repository->query(queryCancel, datasource, online, values, targets, window, variables);
    if (!ref.mounted())
        throw QueryCancelledException();
    // Links the answer's cache key to the identity worked out before the query, so that a later
    // run with the same query and window length can take pushed frames.
    if (answer.cacheKey)
        registry->record(key.slug, key.dashboardUid, key.panelId, *answer.cacheKey, identity);
    co_return PanelResolution{answer.cached, panel, QString()};
}

// How often each panel was marked failing. A run's end clears its key on the
// next turn only when no run marked it since, so a rebuild that fails at once
// stays marked.
struct PanelFailureMarks {
    QHash<PanelKey, quint64> serial;
};

// Kept alive because the counts must outlast a run: the deferred clear of a disposed run compares
// them with what the next run did.
const Provider<std::shared_ptr<PanelFailureMarks>> panelFailureMarksProvider(
    u"panelFailureMarksProvider"_s, [](Ref &) { return std::make_shared<PanelFailureMarks>(); }, KeepAlive);

// What each panel was last served from a push or a consolidated result, so a
// re-serve of the same frames (a window slide, a rebuild) is not counted as a
// delivery of fresh data.
struct PanelServedMarks {
    QHash<PanelKey, QString> mark;
};

// Kept alive so that a rebuilt panel can still see what its previous run served.
const Provider<std::shared_ptr<PanelServedMarks>> panelServedMarksProvider(
    u"panelServedMarksProvider"_s, [](Ref &) { return std::make_shared<PanelServedMarks>(); }, KeepAlive);

// The pointer must not be null, since rethrowing a null one is undefined; panelDataRun asks only
// after it has caught something.
bool isCancellation(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QueryCancelledException &) {
        return true;
    } catch (...) {
        return false;
    }
}

// The body of panelDataProvider. The disposal hooks are registered and the load is begun before
// the first co_await, so a run overtaken while it waits still cancels its query and settles its
// load.
QCoro::Task<PanelData> panelDataRun(Ref ref, PanelKey key)
{
    const TimeServices time = ref.read(clockProvider);
    const QDateTime started = time.clock->nowUtc();

    FailingPanels &failingNotifier = ref.read(failingPanelsProvider.notifier());
    const std::weak_ptr<FailingPanels> failing = std::static_pointer_cast<FailingPanels>(failingNotifier.shared_from_this());
    const std::weak_ptr<PanelFailureMarks> marks = ref.read(panelFailureMarksProvider);
    // Not during the disposal itself: the set changes on the next turn.
    ref.onDispose([failing, marks, key] {
        // The count is taken now and compared a turn later. If it is 2 here and the replacing run
        // fails at once, that run raises it to 3 and the clear is skipped; if it is still 2, the
        // mark goes.
        const std::shared_ptr<PanelFailureMarks> held = marks.lock();
        const quint64 serial = held ? held->serial.value(key) : 0;
        nextTurn(nullptr, [failing, marks, key, serial] {
            const std::shared_ptr<PanelFailureMarks> now = marks.lock();
            if (now && now->serial.value(key) != serial)
                return; // a later run failed meanwhile
            if (const std::shared_ptr<FailingPanels> panels = failing.lock())
                panels->clear(key);
        });
    });

    QueryCancel cancel;
    // The hook's copy shares its state with the copies given to windowFor and the query, so
    // cancelling here reaches both.
    ref.onDispose([cancel]() mutable { cancel.cancel(); });

    // Once nobody shows the panel, its result is no longer watched live; a
    // rebuild keeps the binding.
    const std::weak_ptr<PanelKeyRegistry> registry = ref.read(panelKeyRegistryProvider);
    ref.onRemoved([registry, key] {
        if (const std::shared_ptr<PanelKeyRegistry> held = registry.lock())
            held->forget(key);
    });

    const std::shared_ptr<WindowedLoads> loads = ref.read(windowedLoadsProvider);
    // Settled on success further down, otherwise by the disposal hook.
    loads->begin(key, false);
    ref.onDispose([loads, key] { loads->settle(key); });

    const TimeRange range = ref.watch(timeRangeProvider);
    const std::shared_ptr<QueryPins> pins = ref.read(queryPinsProvider);

    std::optional<TimeRange> window;
    std::optional<PanelResolution> resolved;
    std::exception_ptr failure;
    try {
        // May return an older window than range: after a time-out, the pinned window is asked for
        // again once it is due.
        const TimeRange chosen = co_await windowFor(pins, key, range, cancel);
        // Stays empty when windowFor throws, so the failure path then has no window to pin.
        window = chosen;
        if (!ref.mounted())
            throw QueryCancelledException();
        PanelResolution resolution = co_await _resolvePanelData(ref, key, chosen, cancel, loads);
        resolved = std::move(resolution);
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        // Pinned before the rethrow, because the run that follows looks for the pin in windowFor.
        if (window)
            pinQueryFailure(*pins, key, *window, failure);
        if (!isCancellation(failure)) {
            // Raised together with the mark, so that the deferred clear of the run before this one
            // sees the change and leaves the mark alone.
            if (const std::shared_ptr<PanelFailureMarks> held = marks.lock())
                ++held->serial[key];
            if (const std::shared_ptr<FailingPanels> panels = failing.lock())
                panels->mark(key);
            if (ref.mounted())
                _recordPanelTrace(ref, key, _panelIfKnown(ref, key), started, nullptr, failure);
        }
        std::rethrow_exception(failure);
    }

    if (const std::shared_ptr<FailingPanels> panels = failing.lock())
        panels->clear(key);
    loads->settle(key);
    bool delivered = !resolved->cached.isStale;
    if (const std::shared_ptr<PanelServedMarks> served = ref.read(panelServedMarksProvider)) {
        QString &last = served->mark[key];
        // A push served twice in a row counts once: the first run stores its mark, the second
        // finds it equal. Answers of the panel's own query have an empty mark and pass this test
        // each time.
        if (delivered && !resolved->servedMark.isEmpty() && last == resolved->servedMark)
            delivered = false;
        // Stored for stale and own-query results too. An own answer thus resets the mark, and a
        // push served after it counts again.
        last = resolved->servedMark;
    }
    if (delivered)
        ref.read(panelDeliverySignalProvider.notifier()).bump();
    // Must come before the return, which moves the frames out of resolved.
    _recordPanelTrace(ref, key, resolved->panel, started, &resolved->cached, nullptr);
    co_return std::move(resolved->cached);
}

} // namespace

const PanelDataFamily panelDataProvider = family<PanelKey>(
    u"panelDataProvider"_s, [](Ref ref, PanelKey key) { return panelDataRun(std::move(ref), std::move(key)); },
    RetryPolicy(panelQueryRetry));

void retryPanelData(const std::function<void(const detail::ProviderBase &)> &invalidate, QueryPins &pins,
                    PanelKeyRegistry &registry, const QString &slug, const QString &dashboardUid, int panelId)
{
    // Pins go before any invalidation, or the new run would take one in windowFor and sit out its
    // remaining delay. PanelKey lists the dashboard uid first and the slug last, unlike the other
    // keys here; swapping the two strings would still compile.
    pins.clear(PanelKey{dashboardUid, panelId, slug});
    // Also ahead of the invalidation, since the new run asks the registry for pushed frames before
    // it queries.
    registry.demandQuery(PanelKey{dashboardUid, panelId, slug});
    pins.clear(ConsolidatedQueryKey{slug, dashboardUid, true});
    pins.clear(ConsolidatedQueryKey{slug, dashboardUid, false});
    // The consolidated members go first, so the panel's new run does not pick up their old
    // results.
    invalidate(korvoQueryDataProvider(KorvoQueryKey{slug, dashboardUid, true}));
    invalidate(korvoQueryDataProvider(KorvoQueryKey{slug, dashboardUid, false}));
    invalidate(panelDataProvider(PanelKey{dashboardUid, panelId, slug}));
}

} // namespace korvo
