#pragma once
// The choices of one template variable, worked out per variable type; a
// query variable's come from running its query on the site's data source.

#include "core/kernel/providers.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/source/datasourceprovider.h"

#include <QHashFunctions>
#include <QStringList>

namespace korvo {

// One variable of one dashboard of one site.
struct VariableOptionsKey {
    QString slug;
    QString dashboardUid;
    QString name;

    [[nodiscard]] QString toString() const { return slug + u'/' + dashboardUid + u'/' + name; }
    friend bool operator==(const VariableOptionsKey &, const VariableOptionsKey &) = default;
};

inline size_t qHash(const VariableOptionsKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.slug, key.dashboardUid, key.name);
}

// "custom": the query's comma-separated items; "constant": the query;
// "datasource": the current site's default data source; "query": the first
// column of its query's answer; any other type: none. Fails with StateError
// when the dashboard declares no variable of that name, and with the
// dashboard's or the query's failure. Auto-disposed.
extern const Family<FutureProvider<QStringList>, VariableOptionsKey> variableOptionsProvider;

// The data source of a query variable's query: a data-source variable's
// value, else the current site's consolidated source when the dashboard has
// consolidated queries, else the site's default source. Watches the current
// site's configuration through `ref`.
[[nodiscard]] DataSourceRef queryVariableDatasource(Ref &ref, const TemplateValues &values, const Dashboard &dashboard);

// The options of a "query" variable from its query's answer: the first
// field of the first frame as texts (null as empty, whole numbers without a
// fraction), empty ones dropped.
[[nodiscard]] QStringList queryVariableOptionsOf(const QueryResult &result);

// The options of a "custom" variable: split at ",", trimmed, empty ones dropped.
[[nodiscard]] QStringList customVariableOptions(const QString &query);

} // namespace korvo
