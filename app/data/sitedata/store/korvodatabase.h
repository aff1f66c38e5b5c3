#pragma once
// The offline cache: the last fetched copy of each dashboard per site and of
// each query result, in one SQLite file, over a SqliteWorker: the statements
// run one at a time on its thread, in the order they were issued; each call's
// Future settles on the thread that made the database, so nothing here
// blocks that thread, opening and closing included.

#include "core/kernel/future.h"
#include "core/storage/sqliteworker.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/store/cacherows.h"
#include "data/sitedata/store/korvodatabaseerror.h"

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class Clock;

class KorvoDatabase {
public:
    static constexpr int schemaVersion = 1;
    static constexpr qint64 queryTtlSeconds = 300;
    // Query rows fetched longer ago than this are evicted.
    static constexpr qint64 staleQueryAgeSeconds = 86'400;

    // Starts opening `path` in the background (the first statement waits for
    // it); `clock` gives the present time of the eviction.
    KorvoDatabase(QString path, std::shared_ptr<Clock> clock);
    // Closes as close() does, without waiting: statements issued before still
    // run and settle their futures.
    ~KorvoDatabase();
    KorvoDatabase(const KorvoDatabase &) = delete;
    KorvoDatabase &operator=(const KorvoDatabase &) = delete;

    [[nodiscard]] const QString &path() const { return m_worker.path(); }
    // Settles once the file is open; fails with the failure that every
    // statement then fails with (for instance a file of another schema version).
    [[nodiscard]] Future<void> opened() const { return m_worker.opened(); }

    [[nodiscard]] Future<std::optional<DashboardCacheData>> dashboard(const QString &uid, const QString &clientId);
    // Every dashboard row of the site, by uid.
    [[nodiscard]] Future<QList<DashboardCacheData>> dashboardsOf(const QString &clientId);
    // Whether the (uid, clientId) row exists, without reading it.
    [[nodiscard]] Future<bool> hasDashboard(const QString &uid, const QString &clientId);
    // Whether the site has any dashboard row.
    [[nodiscard]] Future<bool> hasDashboardsOf(const QString &clientId);
    // Inserts, or overwrites json_blob and fetched_at of the (uid, clientId) row; etag is written NULL.
    Future<void> upsertDashboard(const QString &clientId, const QDateTime &fetchedAt, const QString &jsonBlob,
                                 const QString &uid);
    // The same, the JSON text made on the database's thread (a large
    // dashboard takes a while to write out).
    Future<void> upsertDashboard(const QString &clientId, const QDateTime &fetchedAt,
                                 std::function<QString()> jsonBlobOf, const QString &uid);
    [[nodiscard]] Future<std::optional<QueryCacheData>> query(const QString &cacheKey);
    // Inserts, or overwrites response_blob and fetched_at of the row; ttl_seconds is written 300.
    Future<void> upsertQuery(const QString &cacheKey, const QDateTime &fetchedAt, const QString &responseBlob);
    // As upsertQuery, with the blob encoded from `frames` (DataFrameCodec) on
    // the worker, so the caller's thread does not pay for it; fails with
    // FrameCodecEncodeError when a value cannot be written as JSON. The frames
    // are immutable values: the worker reads its own copy.
    Future<void> upsertQueryFrames(const QString &cacheKey, const QDateTime &fetchedAt, QList<DataFrame> frames);
    Future<void> deleteQuery(const QString &cacheKey);
    // Deletes the query rows fetched before the present time (read now, from
    // the clock) less 24 hours. Dashboard rows are never evicted.
    Future<void> evictStaleQueries();
    // Empties both tables in one transaction; on a failure nothing is deleted.
    Future<void> clearAll();

    // Runs the statements already issued, then closes the connection; later
    // calls fail with KorvoDatabaseError at once. Closing again returns the
    // same future.
    Future<void> close() { return m_worker.close(); }
    [[nodiscard]] bool isClosing() const { return m_worker.isClosing(); }

    // The cache's tables, created in a new file.
    [[nodiscard]] static SqliteSchema schema();

private:
    std::shared_ptr<Clock> m_clock;
    SqliteWorker m_worker;
};

} // namespace korvo
