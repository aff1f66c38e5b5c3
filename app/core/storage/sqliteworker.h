#pragma once
// One SQLite database run off the thread that made it: one worker thread
// owns the connection and runs the work one piece at a time, in the order it
// was issued; each piece's Future settles on the thread that made the
// worker, so nothing here blocks that thread, opening and closing included.
// At exit, work already issued still runs before the process ends.

#include "core/kernel/future.h"
#include "core/storage/sqliteconnection.h"
#include "core/storage/sqliteerror.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace korvo {

namespace detail {
struct SqliteQueue;
class SqliteLink;
} // namespace detail

class SqliteWorker {
public:
    // Starts opening `path` with `schema` in the background (the first piece
    // of work waits for it). `name` names the database in the failure of work
    // issued after close ("the <name> is closed").
    SqliteWorker(QString path, SqliteSchema schema, QString name);
    // Closes as close() does, without waiting: work issued before still runs
    // and settles its future.
    ~SqliteWorker();
    SqliteWorker(const SqliteWorker &) = delete;
    SqliteWorker &operator=(const SqliteWorker &) = delete;

    [[nodiscard]] const QString &path() const { return m_path; }
    // Settles once the file is open; fails with the failure that every piece
    // of work then fails with (for instance a file of another schema version).
    [[nodiscard]] Future<void> opened() const { return m_opened; }

    // Runs `work(SqliteConnection &)` on the worker; its result (std::monostate
    // for Future<void>) or what it throws settles the future. Work issued
    // after close fails at once with SqliteError.
    template<typename T, typename Work>
    Future<T> submit(Work work);

    // Runs the work already issued, then closes the connection; later work
    // fails with SqliteError at once. Closing again returns the same future.
    Future<void> close();
    [[nodiscard]] bool isClosing() const { return m_close.isValid(); }

    // Blocks until every worker of the process has run the work issued to it
    // and closed its connection (each write committed, the file whole); work
    // issued afterwards fails at once. What a quick exit runs first; the
    // application object's end runs it too.
    static void finishAll();

    // Work issued on this thread, over every worker, whose future has not
    // settled yet (what a test waits out).
    [[nodiscard]] static int unsettledEverywhere();

private:
    using Run = std::function<void(SqliteConnection *, std::exception_ptr)>;
    // Queues `run` for the worker (handed the connection, or the failure of
    // the opening) and `settle` for this thread after it; false once closed.
    bool enqueue(Run run, std::function<void()> settle);
    [[nodiscard]] std::exception_ptr closedError() const;

    QString m_path;
    QString m_name;
    std::shared_ptr<detail::SqliteQueue> m_queue;
    detail::SqliteLink *m_link = nullptr; // owner thread; deletes itself once the worker has closed
    quint64 m_lastTaskId = 0;
    Future<void> m_opened;
    Future<void> m_close;
};

template<typename T, typename Work>
Future<T> SqliteWorker::submit(Work work)
{
    using Stored = typename Promise<T>::Stored;
    struct Outcome {
        std::optional<Stored> value;
        std::exception_ptr error;
    };
    if (m_close.isValid())
        return Future<T>::failed(closedError());
    Promise<T> promise;
    Future<T> future = promise.future();
    auto outcome = std::make_shared<Outcome>();
    const bool queued = enqueue(
        [work = std::move(work), outcome](SqliteConnection *db, std::exception_ptr openError) mutable {
            try {
                if (openError)
                    std::rethrow_exception(openError);
                outcome->value = work(*db);
            } catch (...) {
                outcome->error = std::current_exception();
            }
        },
        [promise, outcome]() mutable {
            if (outcome->error)
                promise.setError(outcome->error);
            else
                promise.setValue(std::move(*outcome->value));
        });
    if (!queued)
        return Future<T>::failed(closedError());
    return future;
}

} // namespace korvo
