#pragma once
// One site's dashboards, network first: a fetched dashboard is handed out at
// once and written through to the offline cache; offline, or when the fetch
// fails in transport, the cached copy is served as stale.

#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/repository/cacheddata.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class AppLog;
class Clock;
class DataSourceProvider;
class KorvoDatabase;

class DashboardRepository {
public:
    DashboardRepository(std::shared_ptr<KorvoDatabase> database, std::shared_ptr<DataSourceProvider> source,
                        QString slug, std::shared_ptr<Clock> clock, std::shared_ptr<AppLog> log);

    QCoro::Task<CachedData<Dashboard>> getDashboard(QString uid, bool online);
    // The cached copy alone, or none.
    QCoro::Task<std::optional<CachedData<Dashboard>>> cachedDashboard(QString uid);

    [[nodiscard]] const QString &slug() const { return m_slug; }

private:
    QCoro::Task<std::optional<CachedData<Dashboard>>> readCache(QString uid);
    void writeCache(const QString &uid, const Dashboard &dashboard, const QDateTime &fetchedAt);

    std::shared_ptr<KorvoDatabase> m_database;
    std::shared_ptr<DataSourceProvider> m_source;
    QString m_slug;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<AppLog> m_log;
};

// Every dashboard of the site `slug` the cache holds, in title order; a row
// that does not read is logged and left out. A failing read gives none.
QCoro::Task<QList<CachedData<Dashboard>>> cachedDashboardsOf(std::shared_ptr<KorvoDatabase> database,
                                                             std::shared_ptr<AppLog> log, QString slug);

} // namespace korvo
