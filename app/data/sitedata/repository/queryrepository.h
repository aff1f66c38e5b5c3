#pragma once
// Data queries, network first: fresh frames are handed out at once and
// written through to the offline cache under the query's key; offline, or
// when the query fails in transport, the cached frames are served as stale.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/repository/cacheddata.h"
#include "data/timewindow/querycancel.h"
#include "data/timewindow/timerange.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class AppLog;
class Clock;
class DataSourceProvider;
class KorvoDatabase;

struct QueryAnswer {
    // The proxy's key of a fresh result; absent for a cached one.
    std::optional<QString> cacheKey;
    CachedData<QList<DataFrame>> cached;
};

class QueryRepository {
public:
    QueryRepository(std::shared_ptr<KorvoDatabase> database, std::shared_ptr<DataSourceProvider> source,
                    QString slug, std::shared_ptr<Clock> clock, std::shared_ptr<AppLog> log);

    QCoro::Task<QueryAnswer> query(std::optional<QueryCancel> cancel, DataSourceRef datasource, bool online,
                                   TemplateValues values, QList<Target> targets, TimeRange window,
                                   QList<TemplateVariable> variables);

private:
    [[nodiscard]] QString cacheKey(const DataSourceRef &datasource, const QList<Target> &targets,
                                   const TemplateValues &values, const TimeRange &window) const;
    QCoro::Task<std::optional<CachedData<QList<DataFrame>>>> readCache(QString key);
    void writeCache(const QString &key, const QList<DataFrame> &frames, const QDateTime &fetchedAt);

    std::shared_ptr<KorvoDatabase> m_database;
    std::shared_ptr<DataSourceProvider> m_source;
    QString m_slug;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<AppLog> m_log;
};

} // namespace korvo
