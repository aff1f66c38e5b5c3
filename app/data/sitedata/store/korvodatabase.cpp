/*
 * Each statement of the cache is a lambda submitted to the worker, which runs it against the
 * connection and passes the result back through the Future. A row to be written is first checked
 * on the caller's thread through a companion; a failed check comes back as an already failed
 * Future, with nothing submitted. The lambdas hold copies of what they need and never `this`, so
 * they can still run after the database object is gone.
 */
#include "data/sitedata/store/korvodatabase.h"

#include "core/kernel/clock.h"
#include "data/sitedata/cache/framecodec.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// The tables as they are created in a new file; their order is the schema's.
constexpr const char *cacheTables[] = {
    R"(CREATE TABLE "dashboard_cache" ("uid" TEXT NOT NULL, "client_id" TEXT NOT NULL, "json_blob" TEXT NOT NULL, )"
    R"("fetched_at" INTEGER NOT NULL, "etag" TEXT NULL, PRIMARY KEY ("uid", "client_id")))",
    R"(CREATE TABLE "query_cache" ("cache_key" TEXT NOT NULL, "response_blob" TEXT NOT NULL, )"
    R"("fetched_at" INTEGER NOT NULL, "ttl_seconds" INTEGER NOT NULL DEFAULT 300, PRIMARY KEY ("cache_key")))",
};

// One text, so both writers of a query row share one prepared statement.
constexpr const char upsertQuerySql[] =
    R"(INSERT INTO "query_cache" ("cache_key", "response_blob", "fetched_at", "ttl_seconds") )"
    R"(VALUES (?1, ?2, ?3, ?4) ON CONFLICT ("cache_key") DO UPDATE SET "response_blob" = "excluded"."response_blob", )"
    R"("fetched_at" = "excluded"."fetched_at", "ttl_seconds" = "excluded"."ttl_seconds")";

} // namespace

SqliteSchema KorvoDatabase::schema()
{
    SqliteSchema schema;
    schema.version = schemaVersion;
    // Run for a new file; an existing one keeps its tables. Changing the columns therefore needs
    // another schemaVersion, under which files made before are refused at opening.
    schema.create = [](SqliteConnection &db) {
        for (const char *sql : cacheTables)
            db.exec(sql);
    };
    return schema;
}

KorvoDatabase::KorvoDatabase(QString path, std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
    , m_worker(std::move(path), schema(), u"cache database"_s)
{
}

KorvoDatabase::~KorvoDatabase() = default;

Future<std::optional<DashboardCacheData>> KorvoDatabase::dashboard(const QString &uid, const QString &clientId)
{
    return m_worker.submit<std::optional<DashboardCacheData>>([uid, clientId](SqliteConnection &db) {
        auto select = db.prepare(R"(SELECT "uid", "client_id", "json_blob", "fetched_at", "etag" FROM "dashboard_cache" )"
                                 R"(WHERE "uid" = ?1 AND "client_id" = ?2)");
        select.bind(1, uid).bind(2, clientId);
        std::optional<DashboardCacheData> row;
        // The primary key allows one match at most, so a single step is enough; no match leaves
        // the optional empty and is not a failure. The etag is tested for NULL before it is read,
        // so NULL stays apart from an empty text.
        if (select.step())
            row = DashboardCacheData{select.text(0), select.text(1), select.text(2), cacheTimeOf(select.integer(3)),
                                     select.isNull(4) ? std::nullopt : std::optional(select.text(4))};
        return row;
    });
}

Future<QList<DashboardCacheData>> KorvoDatabase::dashboardsOf(const QString &clientId)
{
    return m_worker.submit<QList<DashboardCacheData>>([clientId](SqliteConnection &db) {
        // SQLite compares text by its bytes unless told otherwise, so uid "B" comes before "a". A
        // site without rows gives an empty list.
        auto select = db.prepare(R"(SELECT "uid", "client_id", "json_blob", "fetched_at", "etag" FROM "dashboard_cache" )"
                                 R"(WHERE "client_id" = ?1 ORDER BY "uid")");
        select.bind(1, clientId);
        QList<DashboardCacheData> rows;
        while (select.step())
            rows.append(DashboardCacheData{select.text(0), select.text(1), select.text(2), cacheTimeOf(select.integer(3)),
                                           select.isNull(4) ? std::nullopt : std::optional(select.text(4))});
        return rows;
    });
}

Future<bool> KorvoDatabase::hasDashboard(const QString &uid, const QString &clientId)
{
    return m_worker.submit<bool>([uid, clientId](SqliteConnection &db) {
        // No column is read, so a large json_blob is not copied out; whether a row turned up is
        // the answer.
        auto select = db.prepare(R"(SELECT 1 FROM "dashboard_cache" WHERE "uid" = ?1 AND "client_id" = ?2)");
        select.bind(1, uid).bind(2, clientId);
        return select.step();
    });
}

Future<bool> KorvoDatabase::hasDashboardsOf(const QString &clientId)
{
    return m_worker.submit<bool>([clientId](SqliteConnection &db) {
        auto select = db.prepare(R"(SELECT 1 FROM "dashboard_cache" WHERE "client_id" = ?1 LIMIT 1)");
        select.bind(1, clientId);
        return select.step();
    });
}

Future<void> KorvoDatabase::upsertDashboard(const QString &clientId, const QDateTime &fetchedAt,
                                            const QString &jsonBlob, const QString &uid)
{
    // Wraps the ready text in a function that owns a copy, so both overloads share one check and
    // one statement.
    return upsertDashboard(clientId, fetchedAt, std::function<QString()>([jsonBlob] { return jsonBlob; }), uid);
}

Future<void> KorvoDatabase::upsertDashboard(const QString &clientId, const QDateTime &fetchedAt,
                                            std::function<QString()> jsonBlobOf, const QString &uid)
{
    // The JSON does not exist yet, so a QString() stands in for it: the check asks whether
    // json_blob is given, not what it holds. The etag is a given NULL, the rowid absent.
    const DashboardCacheCompanion row{uid, clientId, QString(), fetchedAt, std::optional<QString>(), std::nullopt};
    try {
        row.checkForInsert();
    } catch (...) {
        return Future<void>::failed(std::current_exception());
    }
    return m_worker.submit<void>([uid, clientId, jsonBlobOf = std::move(jsonBlobOf),
                                  seconds = cacheSecondsOf(fetchedAt)](SqliteConnection &db) {
        // Made before the statement is prepared: if jsonBlobOf throws, nothing is written and the
        // row already there stays. It runs on the worker, so what it captures must outlive the
        // call and be usable from that thread.
        const QString jsonBlob = jsonBlobOf();
        // On a conflict the etag is overwritten as well, so an earlier etag does not stay beside
        // JSON it does not belong to.
        auto upsert = db.prepare(
            R"(INSERT INTO "dashboard_cache" ("uid", "client_id", "json_blob", "fetched_at", "etag") )"
            R"(VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT ("uid", "client_id") DO UPDATE SET )"
            R"("json_blob" = "excluded"."json_blob", "fetched_at" = "excluded"."fetched_at", "etag" = "excluded"."etag")");
        upsert.bind(1, uid).bind(2, clientId).bind(3, jsonBlob).bind(4, seconds).bindNull(5).run();
        return std::monostate{};
    });
}

Future<std::optional<QueryCacheData>> KorvoDatabase::query(const QString &cacheKey)
{
    // The row comes back whatever its age: ttl_seconds is not applied here, so a caller to whom
    // freshness matters has to compare fetchedAt and ttlSeconds with the present time.
    return m_worker.submit<std::optional<QueryCacheData>>([cacheKey](SqliteConnection &db) {
        auto select = db.prepare(R"(SELECT "cache_key", "response_blob", "fetched_at", "ttl_seconds" )"
                                 R"(FROM "query_cache" WHERE "cache_key" = ?1)");
        select.bind(1, cacheKey);
        std::optional<QueryCacheData> row;
        if (select.step())
            row = QueryCacheData{select.text(0), select.text(1), cacheTimeOf(select.integer(2)), select.integer(3)};
        return row;
    });
}

Future<void> KorvoDatabase::upsertQuery(const QString &cacheKey, const QDateTime &fetchedAt,
                                        const QString &responseBlob)
{
    const QueryCacheCompanion row{cacheKey, responseBlob, fetchedAt, queryTtlSeconds, std::nullopt};
    try {
        row.checkForInsert();
    } catch (...) {
        return Future<void>::failed(std::current_exception());
    }
    return m_worker.submit<void>([cacheKey, responseBlob, seconds = cacheSecondsOf(fetchedAt)](SqliteConnection &db) {
        auto upsert = db.prepare(upsertQuerySql);
        upsert.bind(1, cacheKey).bind(2, responseBlob).bind(3, seconds).bind(4, queryTtlSeconds).run();
        return std::monostate{};
    });
}

Future<void> KorvoDatabase::upsertQueryFrames(const QString &cacheKey, const QDateTime &fetchedAt,
                                              QList<DataFrame> frames)
{
    // The blob is made on the worker; everything else is checked here.
    const QueryCacheCompanion row{cacheKey, QString(), fetchedAt, queryTtlSeconds, std::nullopt};
    try {
        row.checkForInsert();
    } catch (...) {
        return Future<void>::failed(std::current_exception());
    }
    return m_worker.submit<void>([cacheKey, fetchedAt, frames = std::move(frames)](SqliteConnection &db) {
        // Encoding comes first, so a value that cannot be encoded fails the Future and leaves the
        // earlier row in place. The bytes are bound as UTF-8, without a detour through QString.
        const QByteArray blob = DataFrameCodec::encode(frames);
        auto upsert = db.prepare(upsertQuerySql);
        upsert.bind(1, cacheKey).bindUtf8(2, blob).bind(3, cacheSecondsOf(fetchedAt)).bind(4, queryTtlSeconds).run();
        return std::monostate{};
    });
}

Future<void> KorvoDatabase::deleteQuery(const QString &cacheKey)
{
    // A key without a row deletes nothing and still succeeds.
    return m_worker.submit<void>([cacheKey](SqliteConnection &db) {
        db.prepare(R"(DELETE FROM "query_cache" WHERE "cache_key" = ?1)").bind(1, cacheKey).run();
        return std::monostate{};
    });
}

Future<void> KorvoDatabase::evictStaleQueries()
{
    // The present time is read here, on the caller's clock, not on the worker.
    const QDateTime now = m_clock->nowUtc();
    // Age counts from the fetch, not from ttl_seconds. With a present time of 1,000,000 s the
    // cutoff is 913,600: a row fetched at 913,599 goes, one at 913,600 stays, since the comparison
    // is strict. A wait in the worker's queue does not move the cutoff.
    const qint64 cutoff = cacheSecondsOf(now.addSecs(-staleQueryAgeSeconds));
    return m_worker.submit<void>([cutoff](SqliteConnection &db) {
        db.prepare(R"(DELETE FROM "query_cache" WHERE "fetched_at" < ?1)").bind(1, cutoff).run();
        return std::monostate{};
    });
}

Future<void> KorvoDatabase::clearAll()
{
    return m_worker.submit<void>([](SqliteConnection &db) {
        // Statements run in the order issued, so an upsert queued before this is wiped, while one
        // queued afterwards survives.
        db.transaction([&db] {
            db.prepare(R"(DELETE FROM "dashboard_cache")").run();
            db.prepare(R"(DELETE FROM "query_cache")").run();
        });
        return std::monostate{};
    });
}

} // namespace korvo
