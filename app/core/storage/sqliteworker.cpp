#include "core/storage/sqliteworker.h"

#include "core/kernel/nextturn.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace korvo {
using namespace Qt::StringLiterals;

namespace detail {

// The worker's side of one database: the connection, or why it did not open.
class SqliteSession {
public:
    SqliteSession(QString path, SqliteSchema schema)
        : m_path(std::move(path))
        , m_schema(std::move(schema))
    {
    }
    void open()
    {
        try {
            m_connection = std::make_unique<SqliteConnection>(m_path, m_schema);
        } catch (...) {
            m_openError = std::current_exception();
        }
    }
    void close() { m_connection.reset(); }
    [[nodiscard]] SqliteConnection *connection() const { return m_connection.get(); }
    [[nodiscard]] std::exception_ptr openError() const { return m_openError; }

private:
    QString m_path;
    SqliteSchema m_schema;
    std::unique_ptr<SqliteConnection> m_connection;
    std::exception_ptr m_openError;
};

// The work waiting for the worker, shared by both threads.
struct SqliteQueue {
    struct Task {
        quint64 id = 0; // 0: nobody waits for it
        std::function<void(SqliteConnection *, std::exception_ptr)> run;
        bool open = false;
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
class SqliteLink final : public QObject {
public:
    // Work issued on this thread whose future has not settled yet, over
    // every worker (what a test waits out).
    static int &unsettled()
    {
        static int count = 0;
        return count;
    }
    void add(quint64 id, std::function<void()> fn)
    {
        settlers.insert(id, std::move(fn));
        ++unsettled();
    }
    void drop(quint64 id)
    {
        if (settlers.remove(id) > 0)
            --unsettled();
    }
    void settle(quint64 id)
    {
        const auto it = settlers.find(id);
        if (it == settlers.end())
            return;
        const std::function<void()> fn = std::move(it.value());
        settlers.erase(it);
        --unsettled();
        if (fn)
            fn();
    }

private:
    QHash<quint64, std::function<void()>> settlers;
};

} // namespace detail

namespace {

using detail::SqliteQueue;

// Every worker still running. At exit they finish what was issued (a
// database never closed is closed first), so no issued write is lost when
// the application quits right after a write.
struct SqliteWorkers {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    std::vector<std::weak_ptr<SqliteQueue>> queues;

    void started(const std::shared_ptr<SqliteQueue> &queue)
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
        std::vector<std::shared_ptr<SqliteQueue>> live;
        {
            const std::lock_guard lock(mutex);
            for (const auto &weak : queues)
                if (auto queue = weak.lock())
                    live.push_back(std::move(queue));
        }
        for (const auto &queue : live)
            queue->push(SqliteQueue::Task{0, {}, false, true});
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return running == 0; });
    }
    ~SqliteWorkers() { closeAllAndWait(); }
};

SqliteWorkers &sqliteWorkers()
{
    static SqliteWorkers workers;
    return workers;
}


void runSqliteWorker(std::shared_ptr<SqliteQueue> queue, detail::SqliteLink *link, QString path, SqliteSchema schema)
{
    detail::SqliteSession session(std::move(path), std::move(schema));
    for (;;) {
        SqliteQueue::Task task = queue->pop();
        if (task.close)
            session.close();
        else if (task.open)
            session.open();
        if (task.run)
            task.run(session.connection(), session.openError());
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
    sqliteWorkers().finished();
}

} // namespace

SqliteWorker::SqliteWorker(QString path, SqliteSchema schema, QString name)
    : m_path(std::move(path))
    , m_name(std::move(name))
    , m_queue(std::make_shared<SqliteQueue>())
    , m_link(new detail::SqliteLink)
{
    static const bool hooked = [] {
        qAddPostRoutine(&SqliteWorker::finishAll);
        return true;
    }();
    Q_UNUSED(hooked);
    // Queued before the worker starts, so it is the first thing it does.
    Promise<void> opened;
    m_opened = opened.future();
    auto failure = std::make_shared<std::exception_ptr>();
    const quint64 id = ++m_lastTaskId;
    m_link->add(id, [opened, failure]() mutable {
        if (*failure)
            opened.setError(*failure);
        else
            opened.setValue();
    });
    m_queue->push(SqliteQueue::Task{
        id, [failure](SqliteConnection *, std::exception_ptr openError) { *failure = std::move(openError); }, true,
        false});
    sqliteWorkers().started(m_queue);
    try {
        std::thread(runSqliteWorker, m_queue, m_link, m_path, std::move(schema)).detach();
    } catch (...) {
        sqliteWorkers().finished();
        throw;
    }
}

SqliteWorker::~SqliteWorker() { (void)close(); }

void SqliteWorker::finishAll() { sqliteWorkers().closeAllAndWait(); }

int SqliteWorker::unsettledEverywhere() { return detail::SqliteLink::unsettled(); }

std::exception_ptr SqliteWorker::closedError() const
{
    return std::make_exception_ptr(SqliteError(u"the %1 is closed"_s.arg(m_name)));
}

bool SqliteWorker::enqueue(Run run, std::function<void()> settle)
{
    const quint64 id = ++m_lastTaskId;
    m_link->add(id, std::move(settle));
    if (!m_queue->push(SqliteQueue::Task{id, std::move(run), false, false})) {
        m_link->drop(id);
        return false;
    }
    return true;
}

Future<void> SqliteWorker::close()
{
    if (m_close.isValid())
        return m_close;
    Promise<void> promise;
    m_close = promise.future();
    const quint64 id = ++m_lastTaskId;
    detail::SqliteLink *link = m_link;
    link->add(id, [promise, link]() mutable {
        promise.setValue();
        // Everything issued before has settled and nothing more will arrive.
        nextTurn(nullptr, [link] { delete link; });
    });
    if (!m_queue->push(SqliteQueue::Task{id, {}, false, true})) {
        // Closed at exit already: the worker is gone or going.
        link->drop(id);
        promise.setValue();
    }
    return m_close;
}

} // namespace korvo
