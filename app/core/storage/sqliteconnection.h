#pragma once
// One SQLite connection, used by its database's worker thread only: opening
// a file that is the user's alone with the settings every database here
// shares, bringing it to its user's schema, prepared statements kept for
// reuse, and transactions. Every failure throws SqliteError.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace korvo {

class SqliteConnection;

// The schema a database's user reads, recorded in the file's user_version.
struct SqliteSchema {
    int version = 1;
    // Creates the tables of a new file; runs inside a transaction, and the
    // version is written after it.
    std::function<void(SqliteConnection &)> create;
    // Brings a file of an older version (`from`, at least 1) to `version`,
    // inside a transaction. None: such a file does not open.
    std::function<void(SqliteConnection &, int from)> migrate;
};

class SqliteConnection {
public:
    // Opens (creating the file and its folder when missing) and brings the
    // file to `schema`; a file of a newer version, or of an older one without
    // a migration, throws and is left as it is.
    SqliteConnection(const QString &path, const SqliteSchema &schema);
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
    void setUserVersion(int version);
    [[nodiscard]] qint64 userVersion();
    [[noreturn]] void fail(int rc, const QString &what) const;

    sqlite3 *m_db = nullptr;
    QHash<const char *, sqlite3_stmt *> m_statements;
};

} // namespace korvo
