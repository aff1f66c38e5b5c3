#include "data/sitedata/store/korvodatabase.h"

#include "core/kernel/clock.h"
#include "core/kernel/nextturn.h"
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/store/sqliteconnection.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvo {
using namespace Qt::StringLiterals;

namespace detail {

// The worker's side of one database: the connection, or why it did not open.
class KorvoStoreSession {
public:
    explicit KorvoStoreSession(QString path)
        : m_path(std::move(path))
    {
    }
    void open()
    {
        try {
            m_connection = std::make_unique<SqliteConnection>(m_path);
        } catch (...) {
            m_openError = std::current_exception();
            throw;
        }
    }
    void close() { m_connection.reset(); }
    SqliteConnection &connection()
    {
        if (m_openError)
            std::rethrow_exception(m_openError);
        return *m_connection;
    }

private:
    QString m_path;
    std::unique_ptr<SqliteConnection> m_connection;
    std::exception_ptr m_openError;
};

// The statements waiting for the worker, shared by both threads.
struct KorvoStoreQueue {
    struct Task {
        quint64 id = 0; // 0: nobody waits for it
        std::function<void(KorvoStoreSession &)> run;
        bool close = false;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool closeQueued = false;

    // False once a close was queued: the worker takes nothing after it.
    bool push(Task task)
    {
        {
            const std::lock_guard lock(mutex);
            if (closeQueued)
                return false;
            closeQueued = task.close;
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
        return true;
    }
    Task pop()
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !tasks.empty(); });
        Task task = std::move(tasks.front());
        tasks.pop_front();
        return task;
    }
};

// Lives on the owner thread and settles the futures there, in issue order.
class KorvoStoreLink final : public QObject {
public:
    QHash<quint64, std::function<void()>> settlers;
    void settle(quint64 id)
    {
        if (const auto fn = settlers.take(id))
            fn();
    }
};

} // namespace detail

namespace {

using detail::KorvoStoreQueue;

// Every worker still running. At exit they finish what was issued (a
// database never closed is closed first), so no issued write is lost when
// the application quits right after a write.
struct KorvoStoreWorkers {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    std::vector<std::weak_ptr<KorvoStoreQueue>> queues;

    void started(const std::shared_ptr<KorvoStoreQueue> &queue)
    {
        const std::lock_guard lock(mutex);
        ++running;
        std::erase_if(queues, [](const auto &q) { return q.expired(); });
        queues.push_back(queue);
    }
    void finished()
    {
        const std::lock_guard lock(mutex);
        --running;
        idle.notify_all();
    }
    void closeAllAndWait()
    {
        std::vector<std::shared_ptr<KorvoStoreQueue>> live;
        {
            const std::lock_guard lock(mutex);
            for (const auto &weak : queues)
                if (auto queue = weak.lock())
                    live.push_back(std::move(queue));
        }
        for (const auto &queue : live)
            queue->push(KorvoStoreQueue::Task{0, {}, true});
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return running == 0; });
    }
    ~KorvoStoreWorkers() { closeAllAndWait(); }
};

KorvoStoreWorkers &storeWorkers()
{
    static KorvoStoreWorkers workers;
    return workers;
}

void closeStoreWorkersAtExit() { storeWorkers().closeAllAndWait(); }

void runStoreWorker(std::shared_ptr<KorvoStoreQueue> queue, detail::KorvoStoreLink *link, QString path)
{
    detail::KorvoStoreSession session(std::move(path));
    for (;;) {
        KorvoStoreQueue::Task task = queue->pop();
        if (task.close)
            session.close();
        else
            task.run(session);
        // The task's captures go here, before its result is handed over.
        task.run = nullptr;
        if (task.id != 0) {
            const quint64 id = task.id;
            QMetaObject::invokeMethod(link, [link, id] { link->settle(id); }, Qt::QueuedConnection);
        }
        if (task.close)
            break;
    }
    queue.reset();
    storeWorkers().finished();
}

KorvoDatabaseError closedStoreError()
{
    return KorvoDatabaseError(u"the cache database is closed"_s);
}

// One text, so both writers of a query row share one prepared statement.
constexpr const char upsertQuerySql[] =
    R"(INSERT INTO "query_cache" ("cache_key", "response_blob", "fetched_at", "ttl_seconds") )"
    R"(VALUES (?1, ?2, ?3, ?4) ON CONFLICT ("cache_key") DO UPDATE SET "response_blob" = "excluded"."response_blob", )"
    R"("fetched_at" = "excluded"."fetched_at", "ttl_seconds" = "excluded"."ttl_seconds")";

template<typename S>
struct StoreOutcome {
    std::optional<S> value;
    std::exception_ptr error;
};

} // namespace

KorvoDatabase::KorvoDatabase(QString path, std::shared_ptr<Clock> clock)
    : m_path(std::move(path))
    , m_clock(std::move(clock))
    , m_queue(std::make_shared<KorvoStoreQueue>())
    , m_link(new detail::KorvoStoreLink)
{
    static const bool hooked = [] {
        qAddPostRoutine(closeStoreWorkersAtExit);
        return true;
    }();
    Q_UNUSED(hooked);
    // Queued before the worker starts, so it is the first thing it does.
    m_opened = submit<void>([](detail::KorvoStoreSession &session) {
        session.open();
        return std::monostate{};
    });
    storeWorkers().started(m_queue);
    try {
        std::thread(runStoreWorker, m_queue, m_link, m_path).detach();
    } catch (...) {
        storeWorkers().finished();
        throw;
    }
}

KorvoDatabase::~KorvoDatabase() { (void)close(); }

template<typename T, typename Work>
Future<T> KorvoDatabase::submit(Work work)
{
    using Stored = typename Promise<T>::Stored;
    if (m_close.isValid())
        return Future<T>::failed(std::make_exception_ptr(closedStoreError()));
    const quint64 id = ++m_lastTaskId;
    Promise<T> promise;
    Future<T> future = promise.future();
    auto outcome = std::make_shared<StoreOutcome<Stored>>();
    m_link->settlers.insert(id, [promise, outcome]() mutable {
        if (outcome->error)
            promise.setError(outcome->error);
        else
            promise.setValue(std::move(*outcome->value));
    });
    const bool queued = m_queue->push(KorvoStoreQueue::Task{id, [work = std::move(work), outcome](detail::KorvoStoreSession &session) {
        try {
            if constexpr (std::is_invocable_v<Work &, detail::KorvoStoreSession &>)
                outcome->value = work(session);
            else
                outcome->value = work(session.connection());
        } catch (...) {
            outcome->error = std::current_exception();
        }
    }});
    if (!queued) {
        m_link->settlers.remove(id);
        return Future<T>::failed(std::make_exception_ptr(closedStoreError()));
    }
    return future;
}

Future<std::optional<DashboardCacheData>> KorvoDatabase::dashboard(const QString &uid, const QString &clientId)
{
    return submit<std::optional<DashboardCacheData>>([uid, clientId](SqliteConnection &db) {
        auto select = db.prepare(R"(SELECT "uid", "client_id", "json_blob", "fetched_at", "etag" FROM "dashboard_cache" )"
                                 R"(WHERE "uid" = ?1 AND "client_id" = ?2)");
        select.bind(1, uid).bind(2, clientId);
        std::optional<DashboardCacheData> row;
        if (select.step())
            row = DashboardCacheData{select.text(0), select.text(1), select.text(2), cacheTimeOf(select.integer(3)),
                                     select.isNull(4) ? std::nullopt : std::optional(select.text(4))};
        return row;
    });
}

Future<QList<DashboardCacheData>> KorvoDatabase::dashboardsOf(const QString &clientId)
{
    return submit<QList<DashboardCacheData>>([clientId](SqliteConnection &db) {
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
    return submit<bool>([uid, clientId](SqliteConnection &db) {
        auto select = db.prepare(R"(SELECT 1 FROM "dashboard_cache" WHERE "uid" = ?1 AND "client_id" = ?2)");
        select.bind(1, uid).bind(2, clientId);
        return select.step();
    });
}

Future<bool> KorvoDatabase::hasDashboardsOf(const QString &clientId)
{
    return submit<bool>([clientId](SqliteConnection &db) {
        auto select = db.prepare(R"(SELECT 1 FROM "dashboard_cache" WHERE "client_id" = ?1 LIMIT 1)");
        select.bind(1, clientId);
        return select.step();
    });
}

Future<void> KorvoDatabase::upsertDashboard(const QString &clientId, const QDateTime &fetchedAt,
                                            const QString &jsonBlob, const QString &uid)
{
    const DashboardCacheCompanion row{uid, clientId, jsonBlob, fetchedAt, std::optional<QString>(), std::nullopt};
    try {
        row.checkForInsert();
    } catch (...) {
        return Future<void>::failed(std::current_exception());
    }
    return submit<void>([uid, clientId, jsonBlob, seconds = cacheSecondsOf(fetchedAt)](SqliteConnection &db) {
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
    return submit<std::optional<QueryCacheData>>([cacheKey](SqliteConnection &db) {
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
    return submit<void>([cacheKey, responseBlob, seconds = cacheSecondsOf(fetchedAt)](SqliteConnection &db) {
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
    return submit<void>([cacheKey, fetchedAt, frames = std::move(frames)](SqliteConnection &db) {
        const QByteArray blob = DataFrameCodec::encode(frames);
        auto upsert = db.prepare(upsertQuerySql);
        upsert.bind(1, cacheKey).bindUtf8(2, blob).bind(3, cacheSecondsOf(fetchedAt)).bind(4, queryTtlSeconds).run();
        return std::monostate{};
    });
}

Future<void> KorvoDatabase::deleteQuery(const QString &cacheKey)
{
    return submit<void>([cacheKey](SqliteConnection &db) {
        db.prepare(R"(DELETE FROM "query_cache" WHERE "cache_key" = ?1)").bind(1, cacheKey).run();
        return std::monostate{};
    });
}

Future<void> KorvoDatabase::evictStaleQueries()
{
    // The present time is read here, on the caller's clock, not on the worker.
    const QDateTime now = (m_clock ? *m_clock : defaultClock()).nowUtc();
    const qint64 cutoff = cacheSecondsOf(now.addSecs(-staleQueryAgeSeconds));
    return submit<void>([cutoff](SqliteConnection &db) {
        db.prepare(R"(DELETE FROM "query_cache" WHERE "fetched_at" < ?1)").bind(1, cutoff).run();
        return std::monostate{};
    });
}

Future<void> KorvoDatabase::clearAll()
{
    return submit<void>([](SqliteConnection &db) {
        db.transaction([&db] {
            db.prepare(R"(DELETE FROM "dashboard_cache")").run();
            db.prepare(R"(DELETE FROM "query_cache")").run();
        });
        return std::monostate{};
    });
}

Future<void> KorvoDatabase::close()
{
    if (m_close.isValid())
        return m_close;
    Promise<void> promise;
    m_close = promise.future();
    const quint64 id = ++m_lastTaskId;
    detail::KorvoStoreLink *link = m_link;
    link->settlers.insert(id, [promise, link]() mutable {
        promise.setValue();
        // Everything issued before has settled and nothing more will arrive.
        nextTurn(nullptr, [link] { delete link; });
    });
    if (!m_queue->push(KorvoStoreQueue::Task{id, {}, true})) {
        // Closed at exit already: the worker is gone or going.
        link->settlers.remove(id);
        promise.setValue();
    }
    return m_close;
}

} // namespace korvo
