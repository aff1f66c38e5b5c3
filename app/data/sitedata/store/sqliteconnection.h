#pragma once
// One SQLite connection of the offline cache, used by the database's worker
// thread only: opening with the cache's settings and schema, prepared
// statements kept for reuse, and transactions. Every failure throws
// KorvoDatabaseError.

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace korvo {

class SqliteConnection {
public:
    // Opens (creating the file and its folder when missing) and brings a new
    // file to the current schema; a file of another schema version throws.
    explicit SqliteConnection(const QString &path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // A prepared statement, reset and unbound when this handle goes.
    class Statement {
    public:
        Statement(sqlite3 *db, sqlite3_stmt *stmt);
        ~Statement();
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;

        Statement &bind(int index, const QString &text);
        // Text that is UTF-8 already.
        Statement &bindUtf8(int index, const QByteArray &text);
        Statement &bind(int index, qint64 value);
        Statement &bindNull(int index);
        // True while a row is there to read.
        bool step();
        // Runs a statement that returns no rows.
        void run();
        [[nodiscard]] QString text(int column) const;
        [[nodiscard]] qint64 integer(int column) const;
        [[nodiscard]] bool isNull(int column) const;

    private:
        void check(int rc) const;
        sqlite3 *m_db;
        sqlite3_stmt *m_stmt;
    };

    // Prepared once per connection and kept, by the address of `sql`: pass
    // string literals only. One handle per statement at a time.
    [[nodiscard]] Statement prepare(const char *sql);
    void exec(const char *sql);
    // Runs `work` inside BEGIN IMMEDIATE … COMMIT; rolls back and rethrows on failure.
    template<typename F>
    void transaction(F work)
    {
        exec("BEGIN IMMEDIATE");
        try {
            work();
            exec("COMMIT");
        } catch (...) {
            rollback();
            throw;
        }
    }
    [[nodiscard]] sqlite3 *handle() const { return m_db; }

private:
    void rollback() noexcept;
    void createSchema();
    [[nodiscard]] qint64 userVersion();
    [[noreturn]] void fail(int rc, const QString &what) const;

    sqlite3 *m_db = nullptr;
    QHash<const char *, sqlite3_stmt *> m_statements;
};

} // namespace korvo
