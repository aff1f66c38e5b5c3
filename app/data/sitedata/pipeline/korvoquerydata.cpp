/*
 * Loads the consolidated queries of a dashboard and cuts the part a panel needs out of the answer.
 * One run of the provider serves either the windowed or the other queries of a dashboard: it
 * awaits the dashboard, picks the targets, settles on a window, sends them as one request and
 * groups the frames by refId. sliceForPanel is a separate, pure step that applies a panel's
 * binding to frames, and the pan and history fetches use it too. A run reads what it needs from
 * ref before its later awaits, since the provider may be disposed while it is suspended.
 */
#include "data/sitedata/pipeline/korvoquerydata.h"

#include "core/kernel/clockprovider.h"
#include "data/sitedata/pipeline/panelqueryretry.h"
#include "data/sitedata/pipeline/querypins.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/timewindow/liveedgetick.h"
#include "data/timewindow/timerangenotifier.h"
#include "data/timewindow/windowedloads.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace korvo {

using namespace Qt::StringLiterals;

QString KorvoQueryKey::toString() const
{
    return u"(%1, %2, windowed: %3)"_s.arg(slug, dashboardUid, windowed ? u"true"_s : u"false"_s);
}

DataSourceRef korvoDatasource(const QString &slug)
{
    // The slug "alpha" gives "alpha-tsdb".
    return DataSourceRef{slug + u"-tsdb"_s, u"grafana-postgresql-datasource"_s};
}

bool isWindowedKorvoQuery(const KorvoQuery &query)
{
    static const QRegularExpression macros(uR"(\$__(time|unixEpoch|interval|timeGroup))"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    // One macro anywhere is enough, and just its beginning has to match, so $__timeFilter and
    // $__interval_ms both count.
    return macros.match(query.sql).hasMatch();
}

namespace {

QCoro::Task<KorvoQueryResult> korvoQueryRun(Ref ref, KorvoQueryKey key)
{
    const SiteDashboardKey dashboardKey{key.slug, key.dashboardUid};
    const Future<CachedData<Dashboard>> dashboardLoad = ref.watch(dashboardProvider(dashboardKey).future());
    const CachedData<Dashboard> cached = co_await dashboardLoad;
    // The provider may have been disposed during the await, so this check comes before ref is used
    // again. The same check follows the wait for the window; after the last await ref is no longer
    // touched.
    if (!ref.mounted())
        throw QueryCancelledException();
    const Dashboard &dashboard = cached.data;
    const TimeServices time = ref.read(clockProvider);

    QList<Target> targets;
    if (dashboard.korvo) {
        for (const KorvoQuery &query : dashboard.korvo->queries) {
            // The key's flag splits the dashboard's queries into two disjoint sets, loaded under
            // separate keys.
            if (isWindowedKorvoQuery(query) == key.windowed)
                targets.append(Target{query.id, query.sql, std::nullopt, query.format});
        }
    }
    // Returning here, before the load is recorded, means a dashboard without matching queries
    // sends no request and leaves no load record.
    if (targets.isEmpty() || key.slug.isEmpty())
        co_return KorvoQueryResult{{}, time.clock->nowUtc()};

    QueryCancel cancel;
    // Disposal cancels through this handler. The same token goes to the wait for the window and to
    // the request, so it is set up before both.
    ref.onDispose([cancel]() mutable { cancel.cancel(); });

    TimeRange range;
    if (key.windowed) {
        // Windowed queries watch the time range. The others watch the live-edge tick and merely
        // read the range, so a change of range does not by itself make them depend on it.
        range = ref.watch(timeRangeProvider);
    } else {
        (void)ref.watch(liveEdgeTickProvider);
        range = ref.read(timeRangeProvider);
    }

    const LoadKey loadKey = ConsolidatedQueryKey{key.slug, key.dashboardUid, key.windowed};
    const std::shared_ptr<WindowedLoads> loads = ref.read(windowedLoadsProvider);
    loads->begin(loadKey, key.windowed);
    // Ends the load record when the run is dropped midway. After a successful run settle is called
    // below and again on disposal, so it has to accept a repeated call for the same key.
    ref.onDispose([loads, loadKey] { loads->settle(loadKey); });

    const std::shared_ptr<DataSourceProvider> source = ref.watch(siteDataSourceProvider(key.slug));
    const TemplateValues values = ref.watch(variableStateProvider(dashboardKey));
    const std::shared_ptr<QueryPins> pins = ref.read(queryPinsProvider);

    const TimeRange window = co_await windowFor(pins, loadKey, range, cancel);
    if (!ref.mounted())
        throw QueryCancelledException();

    const DataSourceRef datasource = korvoDatasource(key.slug);
    const Future<QueryResult> request =
        source->query(datasource, values, targets, window, dashboard.templating, cancel);
    QueryResult answer;
    std::exception_ptr failure;
    try {
        answer = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The failure is pinned with the window the request actually used, which is the one
        // windowFor returned and not necessarily the range read above. The rethrow then passes the
        // error on to the provider and its retry policy.
        pinQueryFailure(*pins, loadKey, window, failure);
        std::rethrow_exception(failure);
    }

    loads->settle(loadKey);
    KorvoQueryResult result{{}, time.clock->nowUtc()};
    // Frames with the same refId keep their order in one list; a frame without a refId is filed
    // under the empty string.
    for (const DataFrame &frame : answer.frames)
        result.byQuery[frame.refId().value_or(QString())].append(frame);
    co_return result;
}

} // namespace

const KorvoQueryDataFamily korvoQueryDataProvider = family<KorvoQueryKey>(
    u"korvoQueryDataProvider"_s, [](Ref ref, KorvoQueryKey key) { return korvoQueryRun(std::move(ref), std::move(key)); },
    RetryPolicy(panelQueryRetry));

namespace {

// A copy of the cells of `values` at `rows`.
FieldValues sliceRows(const FieldValues &values, const std::vector<qsizetype> &rows)
{
    // Carries over whether the source is a time column, so the copy keeps that property.
    FieldValues out(values.isTimeColumn());
    out.reserve(rows.size());
    for (const qsizetype row : rows) {
        // A column shorter than the chosen rows is padded with nulls, which keeps all columns of a
        // slice the same length.
        if (row >= values.size()) {
            out.appendNull();
            continue;
        }
        switch (values.kind(row)) {
        case CellKind::null:
            out.appendNull();
            break;
        case CellKind::number:
            out.appendNumber(values.number(row));
            break;
        case CellKind::string:
            out.appendString(values.string(row));
            break;
        case CellKind::boolean:
            out.appendBoolean(values.boolean(row));
            break;
        case CellKind::other:
            out.appendOther(values.otherJson(row));
            break;
        }
    }
    return out;
}

// Builds one frame per requested series from the first time field, the series' column and its "
// min" and " max" companions if present. Rows where the series is null are dropped from all of
// them: times 1, 2, 3 with values 5, null, 7 become times 1, 3 with values 5, 7. Series that are
// unknown or have no values are left out.
QList<DataFrame> seriesSlice(const DataFrame &first, const QStringList &series)
{
    const QList<Field> &fields = first.fields();
    const Field *timeField = nullptr;
    QHash<QString, const Field *> byName;
    for (const Field &field : fields) {
        if (field.type() == FieldType::time) {
            // The first time field wins, whereas for value fields of the same name the insert
            // below lets the last one win.
            if (!timeField)
                timeField = &field;
        } else {
            byName.insert(field.name(), &field);
        }
    }
    if (!timeField)
        return {};

    QList<DataFrame> out;
    for (const QString &name : series) {
        const Field *value = byName.value(name);
        if (!value)
            continue;
        const Field *low = byName.value(name + u" min"_s);
        const Field *high = byName.value(name + u" max"_s);
        // Rows past the shorter of the two columns have no time or no value and are not
        // considered.
        const qsizetype rows = std::min(timeField->values().size(), value->values().size());
        std::vector<qsizetype> kept;
        for (qsizetype row = 0; row < rows; ++row) {
            if (!value->values().isNull(row))
                kept.push_back(row);
        }
        if (kept.empty())
            continue;
        QList<Field> sliced{timeField->copyWith(std::nullopt, std::nullopt, sliceRows(timeField->values(), kept)),
                            value->copyWith(std::nullopt, std::nullopt, sliceRows(value->values(), kept))};
        for (const Field *companion : {low, high}) {
            if (companion)
                sliced.append(companion->copyWith(std::nullopt, std::nullopt, sliceRows(companion->values(), kept)));
        }
        out.append(DataFrame(std::move(sliced), name, first.refId()));
    }
    return out;
}

} // namespace

QList<DataFrame> sliceForPanel(const QList<DataFrame> &frames, const KorvoBinding &binding)
{
    if (frames.isEmpty())
        return {};
    // Series take precedence: column and columns are then ignored, and an empty series list yields
    // no frames at all.
    if (binding.series)
        return seriesSlice(frames.first(), *binding.series);

    // Source column -> shown name, in order of first mention; the last name given wins.
    QList<std::pair<QString, std::optional<QString>>> renames;
    // A repeated column keeps its first position but takes the latest name, even an absent one.
    // Column "a" as "x", followed by columns "a" without a name and "b" as "y", shows "a" under
    // its source name and then "b" as "y".
    const auto rename = [&renames](const QString &column, const std::optional<QString> &as) {
        for (auto &entry : renames) {
            if (entry.first == column) {
                entry.second = as;
                return;
            }
        }
        renames.append({column, as});
    };
    if (binding.column)
        rename(*binding.column, binding.as);
    if (binding.columns) {
        for (const KorvoColumn &column : *binding.columns)
            rename(column.column, column.as);
    }
    // A binding that names no columns gets all frames unchanged, while the column selection below
    // looks at the first frame alone.
    if (renames.isEmpty())
        return frames;

    const DataFrame &first = frames.first();
    QHash<QString, const Field *> byName;
    for (const Field &field : first.fields())
        byName.insert(field.name(), &field);
    QList<Field> emitted;
    for (const auto &[column, as] : renames) {
        const Field *field = byName.value(column);
        if (!field)
            continue;
        emitted.append(as ? field->copyWith(*as) : *field);
    }
    // When none of the named columns exist the result is an empty list, not a frame without
    // fields; fetchKorvoHistory relies on that to leave out an overlay.
    if (emitted.isEmpty())
        return {};
    return {DataFrame(std::move(emitted), first.name(), first.refId())};
}

} // namespace korvo
