#pragma once
// A site's dashboard service as the data layers see it: one dashboard by
// uid, and data queries that are batched per event-loop turn.

#include "core/kernel/future.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/model/dashboard.h"
#include "data/timewindow/querycancel.h"
#include "data/timewindow/timerange.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The answer to one query: its frames and, when the proxy gives one, the key
// under which the data socket pushes newer results of the same query.
struct QueryResult {
    std::optional<QString> cacheKey;
    QList<DataFrame> frames;

    friend bool operator==(const QueryResult &, const QueryResult &) = default;
};

class DataSourceProvider {
public:
    virtual ~DataSourceProvider() = default;

    // Fails with ApiException when the answer holds no dashboard, with
    // ModelTypeError on a malformed one, and with the client's HttpFailure.
    [[nodiscard]] virtual Future<Dashboard> getDashboard(const QString &uid) = 0;
    // The same in one attempt, the client's retries off: for a caller that
    // has a copy to fall back on at once.
    [[nodiscard]] virtual Future<Dashboard> getDashboardOnce(const QString &uid) { return getDashboard(uid); }

    // Runs `targets` on `datasource` over `window`, their SQL filled in from
    // `values` and `variables`. Fails with QueryCancelledException,
    // QueryTimeoutException, QueryRejectedException, ApiException, or the
    // client's HttpFailure.
    [[nodiscard]] virtual Future<QueryResult> query(const DataSourceRef &datasource, const TemplateValues &values,
                                                    const QList<Target> &targets, const TimeRange &window,
                                                    const QList<TemplateVariable> &variables,
                                                    std::optional<QueryCancel> cancel = std::nullopt) = 0;

protected:
    DataSourceProvider() = default;
    DataSourceProvider(const DataSourceProvider &) = default;
    DataSourceProvider &operator=(const DataSourceProvider &) = default;
};

} // namespace korvo
