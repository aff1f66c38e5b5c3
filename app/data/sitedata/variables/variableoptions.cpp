/*
 * Works out the choices of a template variable. buildVariableOptions awaits the dashboard, finds
 * the variable by name and branches on its type; for a query variable it goes on to
 * queryVariableOptions, which picks a data source, runs the SQL over the current time range and
 * hands the answer to queryVariableOptionsOf. The dashboard, the selected values and the time
 * range are watched, so a change in one of them works the choices out again.
 */
#include "data/sitedata/variables/variableoptions.h"

#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/variables/currentsiteconfigprovider.h"
#include "core/errors/stateerror.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/timewindow/timerangenotifier.h"

#include <QLocale>

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

const QString defaultSourceType = u"mysql"_s;
const QString consolidatedSourceType = u"grafana-postgresql-datasource"_s;
const QString consolidatedSourceSuffix = u"-tsdb"_s;
const QString variableRefId = u"var"_s;

// A cell as text: null as the empty text, whole numbers without a fraction.
QString cellText(const FieldValues &values, qsizetype row)
{
    switch (values.kind(row)) {
    case CellKind::null:
        return {};
    case CellKind::string:
        return values.string(row);
    case CellKind::boolean:
        return values.boolean(row) ? u"true"_s : u"false"_s;
    case CellKind::other:
        return values.otherJson(row);
    case CellKind::number:
        break;
    }
    // Tried before the general format below, which may pick an exponent: 100000000 should read as
    // written, not as 1e+08.
    if (const std::optional<std::int64_t> whole = values.time(row))
        return QString::number(*whole);
    // The shortest text that reads back as the same double, so 0.1 stays 0.1 without trailing
    // digits.
    return QString::number(values.number(row), 'g', QLocale::FloatingPointShortest);
}

// The parameters are taken by value because the coroutine still uses them after it suspends; a
// reference could outlive the caller's object.
QCoro::Task<QStringList> queryVariableOptions(Ref ref, SiteDashboardKey dashboardKey, Dashboard dashboard,
                                              TemplateVariable variable)
{
    const TemplateValues values = ref.watch(variableStateProvider(dashboardKey));
    const std::shared_ptr<DataSourceProvider> source = ref.watch(siteDataSourceProvider(dashboardKey.slug));
    const DataSourceRef datasource = queryVariableDatasource(ref, values, dashboard);
    // The data source puts the values into the SQL as it sends it: once, so a
    // chosen value that itself holds "$name" goes out as written.
    Target target;
    target.refId = variableRefId;
    target.rawSql = variable.query.value_or(QString());
    const QList<Target> targets{target};
    const TimeRange window = ref.watch(timeRangeProvider);
    const QueryResult result = co_await source->query(datasource, values, targets, window, dashboard.templating);
    co_return queryVariableOptionsOf(result);
}

QCoro::Task<QStringList> buildVariableOptions(Ref ref, VariableOptionsKey key)
{
    const SiteDashboardKey dashboardKey{key.slug, key.dashboardUid};
    const Future<CachedData<Dashboard>> pending = ref.watch(dashboardProvider(dashboardKey).future());
    const CachedData<Dashboard> loaded = co_await pending;
    // The provider may have been disposed while the dashboard loaded. The branches below still
    // watch through ref, so the work ends here with an empty list.
    if (!ref.mounted())
        co_return QStringList();
    const Dashboard &dashboard = loaded.data;
    const auto found = std::find_if(dashboard.templating.cbegin(), dashboard.templating.cend(),
                                    [&](const TemplateVariable &v) { return v.name == key.name; });
    if (found == dashboard.templating.cend())
        throw StateError(u"The dashboard declares no variable named \""_s + key.name + u'"');
    const TemplateVariable variable = *found;
    if (variable.type == u"custom"_s)
        co_return customVariableOptions(variable.query.value_or(QString()));
    if (variable.type == u"constant"_s)
        co_return QStringList{variable.query.value_or(QString())};
    if (variable.type == u"datasource"_s)
        co_return QStringList{ref.watch(currentSiteConfigProvider).slug};
    if (variable.type == u"query"_s)
        co_return co_await queryVariableOptions(ref, dashboardKey, dashboard, variable);
    co_return QStringList();
}

} // namespace

const Family<FutureProvider<QStringList>, VariableOptionsKey> variableOptionsProvider =
    family<VariableOptionsKey>(u"variableOptionsProvider"_s, [](Ref ref, const VariableOptionsKey &key) {
        return buildVariableOptions(std::move(ref), key);
    });

DataSourceRef queryVariableDatasource(Ref &ref, const TemplateValues &values, const Dashboard &dashboard)
{
    // A chosen data source returns before the site configuration is watched, so a configuration
    // that cannot be had does not fail this case.
    if (std::optional<DataSourceRef> chosen = resolveDatasourceForVariables(values, dashboard))
        return *std::move(chosen);
    // The site's default data-source uid is its slug (or the override's).
    const GrafanaConfig config = ref.watch(currentSiteConfigProvider);
    // For a site configuration with the slug "north", a dashboard with consolidated queries gets
    // the uid "north-tsdb", any other gets "north". The type changes along with the uid, so the
    // two must be kept in step.
    if (dashboard.korvo && !dashboard.korvo->queries.isEmpty())
        return DataSourceRef{config.slug + consolidatedSourceSuffix, consolidatedSourceType};
    return DataSourceRef{config.slug, defaultSourceType};
}

QStringList queryVariableOptionsOf(const QueryResult &result)
{
    QStringList out;
    // first() must not be called on an empty list, so frames and fields are both checked; an
    // answer without either gives no options.
    if (result.frames.isEmpty() || result.frames.first().fields().isEmpty())
        return out;
    const FieldValues &values = result.frames.first().fields().first().values();
    for (qsizetype row = 0; row < values.size(); ++row) {
        QString text = cellText(values, row);
        // Null cells have become empty texts by now and drop out here as well. Row order and
        // duplicates are kept.
        if (!text.isEmpty())
            out.append(std::move(text));
    }
    return out;
}

QStringList customVariableOptions(const QString &query)
{
    QStringList out;
    // "a, b,,c" gives a, b and c. There is no escape, so an item cannot itself hold a comma.
    for (const QString &piece : query.split(u',')) {
        QString item = piece.trimmed();
        if (!item.isEmpty())
            out.append(std::move(item));
    }
    return out;
}

} // namespace korvo
