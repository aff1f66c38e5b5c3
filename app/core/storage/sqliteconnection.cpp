#include "core/storage/sqliteconnection.h"

#include "core/storage/sqliteerror.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Another process (a second window) may hold the write lock for a moment.
constexpr int storeBusyTimeoutMs = 5000;

QString storeErrorText(sqlite3 *db, int rc)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Creates the missing folders of `folder` for the user alone. Folders that
// exist (the user's documents folder) keep their mode.
void makeOwnFolders(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath())
        makeOwnFolders(parent);
    if (::mkdir(QFile::encodeName(info.absoluteFilePath()).constData(), 0700) != 0) {
        const int error = errno;
        if (error != EEXIST)
            throw SqliteError(u"cannot create the folder %1: %2"_s.arg(folder, systemErrorText(error)));
    }
}

// A database holds the plant's data: its file is the user's alone, and so are
// the WAL and shared-memory files, which SQLite creates with the main file's
// mode. A new file is made here, before SQLite opens it (SQLite would create
// it 0644 under the usual umask); an existing one with looser bits, and its
// companions, are tightened.
void makeOwnFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (const int error = errno; error != EEXIST)
        throw SqliteError(u"cannot create %1: %2"_s.arg(path, systemErrorText(error)));
    for (const QByteArray &file : {name, name + "-wal", name + "-shm"}) {
        struct stat status {};
        if (::stat(file.constData(), &status) != 0 || (status.st_mode & 077) == 0)
            continue;
        if (::chmod(file.constData(), 0600) != 0) {
            const int error = errno;
            throw SqliteError(u"cannot restrict %1: %2"_s.arg(QFile::decodeName(file), systemErrorText(error)));
        }
    }
}

SqliteError storeVersionError(const QString &path, qint64 version, int expected)
{
    return SqliteError(
        u"%1 records schema version %2; this build reads version %3"_s.arg(path).arg(version).arg(expected));
}

} // namespace

SqliteConnection::SqliteConnection(const QString &path, const SqliteSchema &schema)
{
    const QFileInfo file(path);
    makeOwnFolders(file.absolutePath());
    makeOwnFile(file.absoluteFilePath());
    const int rc = sqlite3_open_v2(QFile::encodeName(file.absoluteFilePath()).constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = storeErrorText(m_db, rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError(u"cannot open %1: %2"_s.arg(path, text), rc);
    }
    try {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, storeBusyTimeoutMs);
        // Read first, so that a file of another version is left as it is.
        qint64 version = userVersion();
        const bool migrates = schema.migrate && version > 0 && version < schema.version;
        if (version != 0 && version != schema.version && !migrates)
            throw storeVersionError(path, version, schema.version);
        // WAL: readers never wait for the writer and a commit is one append.
        // synchronous=NORMAL: in WAL mode a killed process never loses a
        // committed row and the file never corrupts; only a power cut may
        // roll back the last commits, which a cache fetches again.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        if (version != schema.version) {
            transaction([this, &schema] {
                // Another process may have created or migrated it meanwhile.
                const qint64 current = userVersion();
                if (current == 0) {
                    if (schema.create)
                        schema.create(*this);
                } else if (current > 0 && current < schema.version && schema.migrate) {
                    schema.migrate(*this, int(current));
                } else {
                    return;
                }
                setUserVersion(schema.version);
            });
            version = userVersion();
            if (version != schema.version)
                throw storeVersionError(path, version, schema.version);
        }
    } catch (...) {
        for (sqlite3_stmt *stmt : std::as_const(m_statements))
            sqlite3_finalize(stmt);
        m_statements.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection()
{
    for (sqlite3_stmt *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    // Every statement is finalized, so the close cannot be refused; it also
    // checkpoints the WAL into the main file.
    sqlite3_close(m_db);
}

qint64 SqliteConnection::userVersion()
{
    Statement read = prepare("PRAGMA user_version");
    return read.step() ? read.integer(0) : 0;
}

void SqliteConnection::setUserVersion(int version)
{
    // A pragma takes no bound value; the number is ours, not outside input.
    exec(QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData());
}

void SqliteConnection::fail(int rc, const QString &what) const
{
    throw SqliteError(u"%1: %2"_s.arg(what, storeErrorText(m_db, rc)), rc);
}

SqliteConnection::Statement SqliteConnection::prepare(const char *sql)
{
    sqlite3_stmt *stmt = m_statements.value(sql);
    if (!stmt) {
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(rc, u"cannot prepare a statement"_s);
        m_statements.insert(sql, stmt);
    }
    return Statement(m_db, stmt);
}

void SqliteConnection::exec(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw SqliteError(text, rc);
    }
}

void SqliteConnection::rollback() noexcept
{
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

SqliteConnection::Statement::Statement(sqlite3 *db, sqlite3_stmt *stmt)
    : m_db(db)
    , m_stmt(stmt)
{
}

SqliteConnection::Statement::~Statement()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqliteConnection::Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw SqliteError(storeErrorText(m_db, rc), rc);
}

SqliteConnection::Statement &SqliteConnection::Statement::bind(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    check(sqlite3_bind_text64(m_stmt, index, utf8.isNull() ? "" : utf8.constData(), sqlite3_uint64(utf8.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteConnection::Statement &SqliteConnection::Statement::bindUtf8(int index, const QByteArray &text)
{
    check(sqlite3_bind_text64(m_stmt, index, text.isNull() ? "" : text.constData(), sqlite3_uint64(text.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteConnection::Statement &SqliteConnection::Statement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

SqliteConnection::Statement &SqliteConnection::Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool SqliteConnection::Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw SqliteError(storeErrorText(m_db, rc), rc);
}

void SqliteConnection::Statement::run()
{
    while (step()) {
    }
}

QString SqliteConnection::Statement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 SqliteConnection::Statement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

bool SqliteConnection::Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

} // namespace korvo
