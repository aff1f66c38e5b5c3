/*
 * Answers data queries through the site's data source and keeps the frames in the database for
 * later failures. query builds one key with cacheKey, asks the source when online, and on a result
 * starts writeCache and returns; otherwise readCache looks up the same key. A transport error is
 * held back while the cache is tried and comes out when nothing is found there. Cancellation skips
 * the cache altogether. Rows that do not decode are deleted on reading.
 */
#include "data/sitedata/repository/queryrepository.h"

#include "core/kernel/clock.h"
#include "core/log/applog.h"
#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/cache/querycachekey.h"
#include "data/sitedata/source/datasourceprovider.h"
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/store/korvodatabase.h"


namespace korvo {

namespace {
void logQueryWriteFailure(AppLog &log, std::exception_ptr error)
{
    log.warning(QStringLiteral("QueryRepository"), QStringLiteral("query cache write failed — serving live"),
                std::move(error));
}
} // namespace

QueryRepository::QueryRepository(std::shared_ptr<KorvoDatabase> database, std::shared_ptr<DataSourceProvider> source,
                                 QString slug, std::shared_ptr<Clock> clock, std::shared_ptr<AppLog> log)
    : m_database(std::move(database)), m_source(std::move(source)), m_slug(std::move(slug)), m_clock(std::move(clock)),
      m_log(std::move(log))
{
}

// Only the window's length goes into the key, not its position: 08:00 to 14:00 and 09:00 to 15:00
// on one day both last 21,600,000 ms and share a row. The later write thus replaces the earlier,
// and a cached answer may cover another window than the one asked for. Of each target only rawSql
// counts, so a change to another field of it finds the same row.
QString QueryRepository::cacheKey(const DataSourceRef &datasource, const QList<Target> &targets,
                                  const TemplateValues &values, const TimeRange &window) const
{
    QStringList sql;
    sql.reserve(targets.size());
    for (const Target &target : targets)
        sql.append(target.rawSql);
    QList<std::pair<QString, QString>> pairs;
    pairs.reserve(values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        pairs.append({it.key(), it.value()});
    return queryCacheKey(m_slug, datasource.uid, queryCacheText(sql, std::move(pairs)), window.durationMs());
}

QCoro::Task<QueryAnswer> QueryRepository::query(std::optional<QueryCancel> cancel, DataSourceRef datasource,
                                                bool online, TemplateValues values, QList<Target> targets,
                                                TimeRange window, QList<TemplateVariable> variables)
{
    const QDateTime fetchedAt = m_clock->nowUtc().toLocalTime();
    const QString key = cacheKey(datasource, targets, values, window);
    std::exception_ptr transportFailure;
    if (online) {
        std::optional<QueryResult> result;
        try {
            result = co_await m_source->query(datasource, values, targets, window, variables, cancel);
        } catch (const HttpFailure &failure) {
            // Tested first, so a cancelled query ends as cancelled and is not answered with cached
            // frames.
            if (failure.kind() == HttpFailureKind::cancelled)
                throw QueryCancelledException();
            // Kept for later, since the cache read needs a co_await and C++ does not allow one
            // inside a catch block.
            transportFailure = std::current_exception();
        }
        if (result) {
            // Has to precede the return, which moves the frames out of result.
            writeCache(key, result->frames, fetchedAt);
            co_return QueryAnswer{std::move(result->cacheKey),
                                  CachedData<QList<DataFrame>>{std::move(result->frames), fetchedAt, false}};
        }
    }
    std::optional<CachedData<QList<DataFrame>>> cached = co_await readCache(key);
    if (cached)
        co_return QueryAnswer{std::nullopt, std::move(*cached)};
    // The caller gets the transport's own error, such as a time-out, and the CacheException below
    // only when no query was tried.
    if (transportFailure)
        std::rethrow_exception(transportFailure);
    throw CacheException(QStringLiteral("Offline with no cached query result"));
}

QCoro::Task<std::optional<CachedData<QList<DataFrame>>>> QueryRepository::readCache(QString key)
{
    std::optional<QueryCacheData> row;
    try {
        row = co_await m_database->query(key);
    } catch (...) {
        m_log->warning(QStringLiteral("QueryRepository"), QStringLiteral("query cache read failed — treating as a miss"),
                       std::current_exception());
    }
    if (!row)
        co_return std::nullopt;
    std::optional<QList<DataFrame>> frames;
    try {
        frames = DataFrameCodec::decode(row->responseBlob.toUtf8());
    } catch (const std::exception &) {
        // A damaged row: drop it, say so, and count the read as a miss.
        m_log->warning(QStringLiteral("QueryRepository"), QStringLiteral("query cache row unreadable — dropped"),
                       std::current_exception());
    }
    if (!frames) {
        // Deleted out here because the handler cannot co_await. A read that failed in the database
        // has already returned, so only rows that were fetched but did not decode get here.
        co_await m_database->deleteQuery(key);
        co_return std::nullopt;
    }
    co_return CachedData<QList<DataFrame>>{std::move(*frames), row->fetchedAt, true};
}

void QueryRepository::writeCache(const QString &key, const QList<DataFrame> &frames, const QDateTime &fetchedAt)
{
    // Encoded on the database's worker; a frame that cannot be written fails there.
    m_database->upsertQueryFrames(key, fetchedAt, frames).then([] {}, [log = m_log](std::exception_ptr error) {
        logQueryWriteFailure(*log, std::move(error));
    });
}

} // namespace korvo
