// The offline cache database: its statements and tables, whole-second times,
// the eviction at opening on the virtual clock, the schema version, the
// worker thread, closing, and a writer killed in the middle of its writes.
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/store/korvodatabase.h"
#include "data/sitedata/store/korvodatabaseprovider.h"

#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/log/logprovider.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Waits until the future settles and hands out its value. For a failed future value() throws the
// stored error, which storeFailure builds on. A future that never settles raises a runtime_error
// instead of hanging the test.
template<typename T>
typename Future<T>::Stored storeWait(const Future<T> &future)
{
    if (!korvo::testing::spinUntil([&] { return future.isSettled(); }))
        throw std::runtime_error("the statement did not settle");
    return future.value();
}

// Turns an expected failure into its message. Other exception types pass through, so a timeout is
// not mistaken for a refused statement, and a success returns a text that none of the searched
// fragments match.
template<typename T>
QString storeFailure(const Future<T> &future)
{
    try {
        storeWait(future);
    } catch (const KorvoDatabaseError &error) {
        return QString::fromStdString(error.what());
    }
    return u"(no failure)"_s;
}

// A connection of the test's own, to look at (or prepare) the file directly.
class StoreRawFile {
public:
    // Creates the file if it is missing, which lets a test prepare one before the store sees it.
    // SQLite does not create folders, so the folder has to exist already.
    explicit StoreRawFile(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            throw std::runtime_error("cannot open the file");
        // The store's worker may hold a lock at this moment; wait up to five seconds for it rather
        // than fail at once with SQLITE_BUSY.
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~StoreRawFile() { sqlite3_close(m_db); }
    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    // The first column of every row, as text ("NULL" for NULL).
    QStringList column(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        QStringList values;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            values.append(sqlite3_column_type(stmt, 0) == SQLITE_NULL ? u"NULL"_s : QString::fromUtf8(text));
        }
        // A statement left open would make sqlite3_close refuse with SQLITE_BUSY, and the
        // write-ahead log that TearDown waits for would stay.
        sqlite3_finalize(stmt);
        return values;
    }

private:
    // Owned by this object. As long as it is open, closing the store does not close the last
    // connection to the file.
    sqlite3 *m_db = nullptr;
};

// Gives each test a temporary folder and a clock of its own. Stores and raw connections are locals
// of the test body, so they are destroyed before TearDown waits for the log to vanish, and the
// folder is removed after that.
class KorvoDatabaseTest : public ::testing::Test {
protected:
    // Databases close in the background: SQLite removes the write-ahead log
    // when the last connection to the file has closed.
    void TearDown() override
    {
        korvo::testing::settleUntilQuiet();
        EXPECT_TRUE(korvo::testing::spinUntil([this] { return !QFile::exists(path() + u"-wal"_s); }));
    }
    // The cache subfolder does not exist at first. Opening a store creates it; a test that uses
    // StoreRawFile before that has to call mkpath.
    QString path() const { return m_dir.filePath(u"cache/korvo_cache.sqlite"_s); }
    // Waits for the opening, so a failure throws here. Tests that expect a failed open, or issue
    // statements before it is done, construct KorvoDatabase themselves.
    std::unique_ptr<KorvoDatabase> openStore()
    {
        auto db = std::make_unique<KorvoDatabase>(path(), m_clock);
        storeWait(db->opened());
        return db;
    }
    // Keeps the instant and changes only the zone, so tests can write UTC times and still hand
    // over local ones, as the store returns them.
    static QDateTime storeLocal(const char *iso)
    {
        return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toLocalTime();
    }

    QTemporaryDir m_dir;
    std::shared_ptr<korvo::testing::VirtualClock> m_clock = std::make_shared<korvo::testing::VirtualClock>();
};

} // namespace

TEST_F(KorvoDatabaseTest, NewFileGetsBothTablesAndRecordsVersionOne)
{
    storeWait(openStore()->close()); // closed before the test's own connection opens
    StoreRawFile raw(path());
    EXPECT_EQ(raw.column("PRAGMA user_version"), QStringList{u"1"_s});
    EXPECT_EQ(raw.column("PRAGMA journal_mode"), QStringList{u"wal"_s});
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
              (QStringList{u"dashboard_cache"_s, u"query_cache"_s}));
    // Compares the file with the table descriptions the store itself exposes, including the order
    // of columns, so the created schema and the descriptions cannot drift apart.
    for (const auto *table : {&dashboardCacheTable(), &queryCacheTable()}) {
        const QByteArray info = "SELECT name FROM pragma_table_info('" + table->name.toUtf8() + "')";
        EXPECT_EQ(raw.column(info.constData()), table->columns) << table->name.toStdString();
        // pk is the column's position within the primary key counted from 1, and 0 for columns
        // outside it. Sorting by it gives the key's order, which may differ from the column order.
        const QByteArray key = info + " WHERE pk > 0 ORDER BY pk";
        EXPECT_EQ(raw.column(key.constData()), table->primaryKey);
        // The quotes are needed because NOTNULL is an SQL keyword.
        const QByteArray notNull = "SELECT name FROM pragma_table_info('" + table->name.toUtf8() + "') WHERE \"notnull\"";
        // The comparison counts as 1 or 0: dashboard_cache has one column that may be NULL, its
        // etag, and query_cache has none.
        EXPECT_EQ(raw.column(notNull.constData()).size(), table->columns.size() - (table->name == u"dashboard_cache"_s));
    }
    EXPECT_EQ(raw.column("SELECT dflt_value FROM pragma_table_info('query_cache') WHERE name = 'ttl_seconds'"),
              QStringList{u"300"_s});
}

TEST_F(KorvoDatabaseTest, DashboardRowsAreKeyedByUidAndSite)
{
    auto db = openStore();
    const QDateTime first = storeLocal("2024-05-01T10:00:00Z");
    const QDateTime later = storeLocal("2024-05-01T11:30:05Z");
    // The write takes the client id first and the uid last, the read takes the uid first. Both are
    // strings, so the compiler does not notice a swap. The first two writes are not waited for:
    // statements run in issue order, so when the third has settled they have too.
    db->upsertDashboard(u"plant-7"_s, first, u"{\"v\":1}"_s, u"boiler"_s);
    db->upsertDashboard(u"plant-7"_s, later, u"{\"v\":2}"_s, u"boiler"_s);
    storeWait(db->upsertDashboard(u"plant-9"_s, first, u"{\"v\":9}"_s, u"boiler"_s));

    EXPECT_EQ(storeWait(db->dashboard(u"boiler"_s, u"plant-7"_s)),
              (DashboardCacheData{u"boiler"_s, u"plant-7"_s, u"{\"v\":2}"_s, later, std::nullopt}));
    EXPECT_EQ(storeWait(db->dashboard(u"boiler"_s, u"plant-9"_s))->jsonBlob, u"{\"v\":9}"_s);
    EXPECT_EQ(storeWait(db->dashboard(u"boiler"_s, u"plant-3"_s)), std::nullopt);
    EXPECT_EQ(storeWait(db->dashboard(u"mixer"_s, u"plant-7"_s)), std::nullopt);

    // An etag found in the file is overwritten with NULL.
    StoreRawFile raw(path());
    // Set through the raw connection because upsertDashboard takes no etag.
    raw.exec("UPDATE dashboard_cache SET etag = 'W/\"1\"' WHERE client_id = 'plant-9'");
    storeWait(db->upsertDashboard(u"plant-9"_s, later, u"{\"v\":10}"_s, u"boiler"_s));
    // Joining NULL with || makes the whole expression NULL, which would hide the client id; ifnull
    // turns it into text first.
    EXPECT_EQ(raw.column("SELECT client_id || ':' || ifnull(etag, 'NULL') FROM dashboard_cache ORDER BY client_id"),
              (QStringList{u"plant-7:NULL"_s, u"plant-9:NULL"_s}));
}

TEST_F(KorvoDatabaseTest, QueryRowsUpsertReadAndDelete)
{
    auto db = openStore();
    const QString key = QString(64, u'a');
    const QDateTime at = storeLocal("2024-05-01T10:00:00Z");
    db->upsertQuery(key, at, u"[]"_s);
    StoreRawFile raw(path());
    raw.exec("UPDATE query_cache SET ttl_seconds = 60");
    // An upsert writes the lifetime as well, so a row found with 60 seconds reads 300 again.
    storeWait(db->upsertQuery(key, at.addSecs(5), u"[{\"refId\":\"A\"}]"_s));
    EXPECT_EQ(storeWait(db->query(key)), (QueryCacheData{key, u"[{\"refId\":\"A\"}]"_s, at.addSecs(5), 300}));
    EXPECT_EQ(raw.column("SELECT ttl_seconds FROM query_cache"), QStringList{u"300"_s});

    // Values are bound, never spliced into the statement.
    const QString quoted = u"x'); DELETE FROM query_cache; --"_s;
    storeWait(db->upsertQuery(quoted, at, u"it's"_s));
    // The hostile-looking text comes back as an ordinary key, and the last check of this test
    // finds that row still in the table.
    EXPECT_EQ(storeWait(db->query(quoted))->responseBlob, u"it's"_s);

    storeWait(db->deleteQuery(key));
    // Deleting a key that is not there is a success, not an error.
    storeWait(db->deleteQuery(u"missing"_s));
    EXPECT_EQ(storeWait(db->query(key)), std::nullopt);
    EXPECT_EQ(raw.column("SELECT cache_key FROM query_cache"), QStringList{quoted});
}

TEST_F(KorvoDatabaseTest, FramesAreEncodedOnTheWorkerAndAnUnwritableNumberWritesNothing)
{
    auto db = openStore();
    const QString key = QString(64, u'b');
    const QDateTime at = storeLocal("2024-05-01T10:00:00.700Z");
    FieldValues values(false);
    values.appendNumber(1.5);
    values.appendOther(u"[1,{\"b\":2,\"a\":3}]"_s);
    const QList<DataFrame> frames{DataFrame({Field(u"v"_s, FieldType::number, values)}, std::nullopt, u"A"_s)};
    storeWait(db->upsertQueryFrames(key, at, frames));
    const std::optional<QueryCacheData> row = storeWait(db->query(key));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->responseBlob, QString::fromUtf8(DataFrameCodec::encode(frames)));
    // The time given ends in .700 and the column holds whole seconds, so the fraction is gone when
    // the row is read back.
    EXPECT_EQ(row->fetchedAt, at.addMSecs(-700));
    EXPECT_EQ(DataFrameCodec::decode(row->responseBlob.toUtf8()), frames);

    // JSON has no way to write infinity, so the codec refuses this frame.
    FieldValues infinite(false);
    infinite.appendNumber(std::numeric_limits<double>::infinity());
    const Future<void> refused = db->upsertQueryFrames(
        QString(64, u'c'), at, {DataFrame({Field(u"v"_s, FieldType::number, infinite)}, std::nullopt, u"A"_s)});
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return refused.isSettled(); }));
    // Rethrown from the future to check its type: the caller receives the codec's own error,
    // although the encoding ran on the worker.
    EXPECT_THROW(std::rethrow_exception(refused.error()), FrameCodecEncodeError);
    EXPECT_EQ(storeWait(db->query(QString(64, u'c'))), std::nullopt);
}

// The cache holds the plant's data: its file, the write-ahead log and the
// shared-memory file are the user's alone, and so is a folder the cache made;
// a folder that was there keeps its mode, and a file left readable by others
// is tightened when it is opened again.
TEST_F(KorvoDatabaseTest, TheFileAndItsFolderAreTheUsersAlone)
{
    // Masks out the file type bits, so the result compares directly with a value such as 0600.
    const auto mode = [](const QString &file) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0) << file.toStdString();
        return status.st_mode & 07777;
    };
    // The usual mask, which leaves new files readable by others.
    const mode_t savedMask = ::umask(022);
    // The mask belongs to the whole process. The guard puts it back even when an ASSERT leaves the
    // test early, or later tests would run with 022.
    const auto restoreMask = qScopeGuard([savedMask] { ::umask(savedMask); });
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"shared"_s));
    // The mode given by mkdir depends on the mask, so it is set outright to have a known start for
    // the check below.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.filePath(u"shared"_s)).constData(), 0755), 0);
    // Two levels are missing below shared, korvo and cache, and both have to come out as 0700.
    const QString nested = m_dir.filePath(u"shared/korvo/cache/korvo_cache.sqlite"_s);
    {
        KorvoDatabase db(nested, m_clock);
        // A write, not just an open, so that the write-ahead log and the shared-memory file exist
        // when their modes are read.
        storeWait(db.upsertQuery(QString(64, u'a'), storeLocal("2024-05-01T10:00:00Z"), u"[]"_s));
        EXPECT_EQ(mode(nested), 0600u);
        EXPECT_EQ(mode(nested + u"-wal"_s), 0600u);
        EXPECT_EQ(mode(nested + u"-shm"_s), 0600u);
        EXPECT_EQ(mode(m_dir.filePath(u"shared/korvo/cache"_s)), 0700u);
        EXPECT_EQ(mode(m_dir.filePath(u"shared/korvo"_s)), 0700u);
        EXPECT_EQ(mode(m_dir.filePath(u"shared"_s)), 0755u) << "a folder the cache did not make keeps its mode";
        storeWait(db.close());
    }
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return !QFile::exists(nested + u"-wal"_s); }));

    // SQLite gives a new write-ahead log the mode of its database file. With the old log gone, the
    // second check below also covers the log created by this opening.
    ASSERT_EQ(::chmod(QFile::encodeName(nested).constData(), 0644), 0);
    auto reopened = std::make_unique<KorvoDatabase>(nested, m_clock);
    EXPECT_EQ(storeWait(reopened->query(QString(64, u'a')))->responseBlob, u"[]"_s) << "the rows are kept";
    EXPECT_EQ(mode(nested), 0600u);
    EXPECT_EQ(mode(nested + u"-wal"_s), 0600u);
    storeWait(reopened->close());
    // TearDown watches path() and not this nested file, so the wait for its log has to happen
    // here.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return !QFile::exists(nested + u"-wal"_s); }));
}

TEST_F(KorvoDatabaseTest, TimesAreWholeSecondsRoundedDownAndReadAsLocal)
{
    auto db = openStore();
    struct Case {
        const char *written;
        const char *read;
        const char *stored;
    };
    // The last row tells rounding down from cutting off: half a second before the epoch is -0.5,
    // which becomes -1, where cutting off would give 0.
    const Case cases[] = {
        {"2024-05-01T12:00:00.900Z", "2024-05-01T12:00:00Z", "1714564800"},
        {"2024-05-01T12:00:00.000Z", "2024-05-01T12:00:00Z", "1714564800"},
        {"1969-12-31T23:59:59.500Z", "1969-12-31T23:59:59Z", "-1"},
    };
    StoreRawFile raw(path());
    for (const Case &c : cases) {
        // The same key in each round keeps the table at one row, so the raw query below returns a
        // single value.
        storeWait(db->upsertQuery(u"k"_s, storeLocal(c.written), u"[]"_s));
        const auto row = storeWait(db->query(u"k"_s));
        EXPECT_EQ(row->fetchedAt, storeLocal(c.read)) << c.written;
        // QDateTime compares instants and ignores the zone, so the line above would also accept a
        // UTC time.
        EXPECT_EQ(row->fetchedAt.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(raw.column("SELECT fetched_at FROM query_cache"), QStringList{QString::fromLatin1(c.stored)});
    }
    // An invalid time is refused with a message naming the column.
    EXPECT_NE(storeFailure(db->upsertQuery(u"k"_s, QDateTime(), u"[]"_s)).indexOf(u"fetched_at"_s), -1);
}

TEST_F(KorvoDatabaseTest, ClearAllEmptiesBothTablesOrNothing)
{
    auto db = openStore();
    // Emptying tables that are already empty has to succeed.
    storeWait(db->clearAll());
    const QDateTime at = storeLocal("2024-05-01T10:00:00Z");
    db->upsertDashboard(u"plant-7"_s, at, u"{}"_s, u"boiler"_s);
    db->upsertQuery(u"k1"_s, at, u"[]"_s);
    storeWait(db->upsertQuery(u"k2"_s, at, u"[]"_s));

    // A failing second step rolls the first back.
    StoreRawFile raw(path());
    // RAISE(ABORT) undoes the failing statement but leaves the transaction open with its earlier
    // changes. The dashboard row therefore survives only because the store rolls back. The trigger
    // fires per deleted row, so it needs the two query rows written above.
    raw.exec("CREATE TRIGGER refuse BEFORE DELETE ON query_cache BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_NE(storeFailure(db->clearAll()).indexOf(u"refused"_s), -1);
    EXPECT_EQ(raw.column("SELECT count(*) FROM dashboard_cache"), QStringList{u"1"_s});
    EXPECT_EQ(raw.column("SELECT count(*) FROM query_cache"), QStringList{u"2"_s});

    raw.exec("DROP TRIGGER refuse");
    // Also shows that the failed attempt left no transaction open on the store's connection.
    storeWait(db->clearAll());
    EXPECT_EQ(raw.column("SELECT count(*) FROM dashboard_cache"), QStringList{u"0"_s});
    EXPECT_EQ(raw.column("SELECT count(*) FROM query_cache"), QStringList{u"0"_s});
    // Still usable afterwards.
    storeWait(db->upsertQuery(u"k3"_s, at, u"[]"_s));
    EXPECT_TRUE(storeWait(db->query(u"k3"_s)).has_value());
}

TEST_F(KorvoDatabaseTest, AnotherSchemaVersionFailsTheOpenAndEveryStatement)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // The temporary connection closes at the end of this statement, before the store opens the
    // file.
    StoreRawFile(path()).exec("PRAGMA user_version = 2");
    KorvoDatabase db(path(), m_clock);
    const QString failure = storeFailure(db.opened());
    EXPECT_NE(failure.indexOf(u"schema version 2"_s), -1) << failure.toStdString();
    // The error of the opening is kept, and later statements fail with the same text instead of
    // one of their own.
    EXPECT_EQ(storeFailure(db.query(u"k"_s)), failure);
    EXPECT_EQ(storeFailure(db.upsertDashboard(u"plant-7"_s, m_clock->nowUtc(), u"{}"_s, u"boiler"_s)), failure);
    EXPECT_EQ(storeFailure(db.clearAll()), failure);
    // Closing still succeeds after a failed open.
    storeWait(db.close());
    // The file was left as it was.
    EXPECT_EQ(StoreRawFile(path()).column("SELECT count(*) FROM sqlite_master"), QStringList{u"0"_s});
}

namespace {
// Guards the set below, which is filled from whichever thread runs a statement and read by the
// test.
std::mutex storeTraceMutex;
std::set<std::thread::id> storeTraceThreads;

// SQLite calls this on the thread that is executing the statement, so the current thread id is the
// one to record.
int storeTraceStatement(unsigned, void *, void *, void *)
{
    const std::lock_guard lock(storeTraceMutex);
    storeTraceThreads.insert(std::this_thread::get_id());
    return 0;
}

// Has the signature of an extension entry point. SQLite runs it for each new connection, which is
// how the trace gets onto a connection the store keeps to itself.
int storeTraceInit(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, storeTraceStatement, nullptr);
    return SQLITE_OK;
}
} // namespace

TEST_F(KorvoDatabaseTest, StatementsRunOnOneWorkerInIssueOrder)
{
    // The registration holds for the whole process and affects connections opened from now on, so
    // it comes before the store is created. It is cancelled after the block so that later tests
    // are not traced.
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(storeTraceInit));
    storeTraceThreads.clear();
    {
        KorvoDatabase db(path(), m_clock);
        // Issued at once, before the file is even open: each settles in
        // order and each read sees every write issued before it.
        QStringList seen;
        std::vector<Future<std::optional<QueryCacheData>>> reads;
        for (int i = 0; i < 20; ++i) {
            const QString blob = QString::number(i);
            // The text is captured by value because it ends with the loop pass. The list is
            // captured by reference and must stay alive until the close below has settled.
            db.upsertQuery(u"k"_s, m_clock->nowUtc(), blob).then([&seen, blob] { seen.append(u"w"_s + blob); });
            reads.push_back(db.query(u"k"_s));
            reads.back().then([&seen, blob](const std::optional<QueryCacheData> &) { seen.append(u"r"_s + blob); });
        }
        Future<void> closed = db.close();
        // Forty statements are still ahead of the close, so it cannot be done yet.
        EXPECT_FALSE(closed.isSettled());
        storeWait(closed);
        for (int i = 0; i < 20; ++i) {
            // All rounds write the same key, so a read that ran late would return a higher number
            // than its own.
            EXPECT_EQ(reads[i].value()->responseBlob, QString::number(i));
            // Two entries per round: for i = 3 the write is at index 6 and the read at 7. value()
            // gives an empty string for a missing index, so a short list fails the check instead
            // of crashing.
            EXPECT_EQ(seen.value(2 * i), u"w"_s + QString::number(i));
            EXPECT_EQ(seen.value(2 * i + 1), u"r"_s + QString::number(i));
        }
        EXPECT_NE(storeFailure(db.query(u"k"_s)).indexOf(u"closed"_s), -1);
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)(void)>(storeTraceInit));
    const std::lock_guard lock(storeTraceMutex);
    EXPECT_EQ(storeTraceThreads.size(), 1u);
    // The one recorded thread must not be the test's own; a count of one alone would also fit a
    // store that ran everything on the caller.
    EXPECT_EQ(storeTraceThreads.count(std::this_thread::get_id()), 0u);
}

TEST_F(KorvoDatabaseTest, DestroyingTheDatabaseKeepsIssuedWrites)
{
    auto db = std::make_unique<KorvoDatabase>(path(), m_clock);
    std::vector<Future<void>> writes;
    for (int i = 0; i < 50; ++i)
        writes.push_back(db->upsertQuery(u"k%1"_s.arg(i), m_clock->nowUtc(), QString(10'000, u'x')));
    // Destroyed with the writes just issued and the opening not waited for. The futures outlive
    // the database and still have to settle with success.
    db.reset();
    for (const auto &write : writes)
        storeWait(write);
    auto reopened = openStore();
    EXPECT_EQ(StoreRawFile(path()).column("SELECT count(*) FROM query_cache"), QStringList{u"50"_s});
}

TEST(KorvoCacheRows, ValuesCompareHashPrintAndWriteJson)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1714564800);
    const DashboardCacheData dash{u"boiler"_s, u"plant-7"_s, u"{}"_s, at, std::nullopt};
    DashboardCacheData tagged = dash;
    tagged.etag = u""_s;
    // A missing etag and one that is present are different values.
    EXPECT_NE(dash, tagged);
    EXPECT_EQ(dash, DashboardCacheData::fromJson(dash.toJson()));
    EXPECT_EQ(qHash(dash), qHash(DashboardCacheData{dash}));
    // Equal instants in another zone are equal values with equal hashes.
    DashboardCacheData utc = dash;
    utc.fetchedAt = at.toUTC();
    EXPECT_EQ(dash, utc);
    // The same seed goes into both calls, and the hash has to follow equality: it must be built
    // from the instant and not from the local representation.
    EXPECT_EQ(qHash(dash, 7), qHash(utc, 7));
    EXPECT_EQ(dash.toString(), u"DashboardCacheData(uid: boiler, clientId: plant-7, jsonBlob: {}, fetchedAt: %1, etag: null)"_s.arg(
                                   at.toString(Qt::ISODateWithMs)));
    // The time is written as milliseconds since the epoch, 1714564800 seconds times 1000. A
    // missing etag appears as null rather than being left out.
    EXPECT_EQ(dash.toJson(), (QJsonObject{{u"uid"_s, u"boiler"_s}, {u"clientId"_s, u"plant-7"_s}, {u"jsonBlob"_s, u"{}"_s},
                                         {u"fetchedAt"_s, 1714564800000.0}, {u"etag"_s, QJsonValue()}}));

    const QueryCacheData query{u"k"_s, u"[]"_s, at, 300};
    EXPECT_EQ(query, QueryCacheData::fromJson(query.toJson()));
    EXPECT_NE(query, (QueryCacheData{u"k"_s, u"[]"_s, at, 301}));
    EXPECT_EQ(qHash(query), qHash(QueryCacheData{query}));
    EXPECT_EQ(query.toString(), u"QueryCacheData(cacheKey: k, responseBlob: [], fetchedAt: %1, ttlSeconds: 300)"_s.arg(
                                    at.toString(Qt::ISODateWithMs)));
    // QJsonObject returns its keys sorted, so this list is alphabetical and not in field order.
    EXPECT_EQ(query.toJson().keys(), (QStringList{u"cacheKey"_s, u"fetchedAt"_s, u"responseBlob"_s, u"ttlSeconds"_s}));

    // Companions: not-null columns without a default must be given.
    EXPECT_NO_THROW((DashboardCacheCompanion{u"u"_s, u"c"_s, u"{}"_s, at, std::nullopt, std::nullopt}.checkForInsert()));
    EXPECT_THROW((DashboardCacheCompanion{u"u"_s, std::nullopt, u"{}"_s, at, std::nullopt, std::nullopt}.checkForInsert()),
                 KorvoDatabaseError);
    // The lifetime may be missing because its column has a default; in the row above it is the
    // etag, which may be NULL.
    EXPECT_NO_THROW((QueryCacheCompanion{u"k"_s, u"[]"_s, at, std::nullopt, std::nullopt}.checkForInsert()));
    EXPECT_THROW((QueryCacheCompanion{u"k"_s, u"[]"_s, std::nullopt, 300, std::nullopt}.checkForInsert()),
                 KorvoDatabaseError);
    // An invalid time is refused just like a missing one.
    EXPECT_THROW((QueryCacheCompanion{u"k"_s, u"[]"_s, QDateTime(), 300, std::nullopt}.checkForInsert()),
                 KorvoDatabaseError);
}

// The provider: eviction at each opening on the container's (virtual) clock.
TEST_F(KorvoDatabaseTest, EachOpeningEvictsQueryRowsOlderThanADay)
{
    const QDateTime now = m_clock->nowUtc();
    {
        auto seed = openStore();
        // The rows lie on both sides of the limit of 86,400 seconds: one second more is evicted,
        // exactly a day is kept. The dashboard row is thirty days old and stays, since eviction
        // concerns query rows.
        seed->upsertQuery(u"day-and-a-second"_s, now.addSecs(-86'401), u"[]"_s);
        seed->upsertQuery(u"exactly-a-day"_s, now.addSecs(-86'400), u"[]"_s);
        seed->upsertQuery(u"23-hours"_s, now.addSecs(-23 * 3600), u"[]"_s);
        seed->upsertDashboard(u"plant-7"_s, now.addDays(-30), u"{}"_s, u"boiler"_s);
        // The seeding store is closed first, so the provider's own opening finds the rows in the
        // file.
        storeWait(seed->close());
    }
    auto log = std::make_shared<AppLog>();
    ProviderContainer container({overrideClock(m_clock), overrideWithValue(korvoDatabasePathProvider, path()),
                                 overrideWithValue(logProvider, log)});
    // Nothing waits for the eviction itself. The reads are issued after it and run in issue order,
    // so they see its result.
    const auto keys = [](KorvoDatabase &db) {
        QStringList present;
        for (const QString &key : {u"day-and-a-second"_s, u"exactly-a-day"_s, u"23-hours"_s})
            if (storeWait(db.query(key)))
                present.append(key);
        return present;
    };
    std::shared_ptr<KorvoDatabase> first;
    {
        // The subscription keeps the provider alive within this block; its end lets the provider
        // be disposed.
        auto watching = container.listen(korvoDatabaseProvider, [](const std::shared_ptr<KorvoDatabase> &) {});
        first = container.read(korvoDatabaseProvider);
        EXPECT_EQ(keys(*first), (QStringList{u"exactly-a-day"_s, u"23-hours"_s}));
        EXPECT_TRUE(storeWait(first->dashboard(u"boiler"_s, u"plant-7"_s)).has_value());
    }
    // Nobody watches: disposed on the next turn, which closes it.
    storeWait(first->close());
    EXPECT_TRUE(first->isClosing());

    // Two more hours make the remaining rows 26 and 25 hours old, so the next opening evicts both.
    m_clock->advance(2 * 3600 * 1000);
    auto watching = container.listen(korvoDatabaseProvider, [](const std::shared_ptr<KorvoDatabase> &) {});
    auto second = container.read(korvoDatabaseProvider);
    // The first database is still held here, so its address cannot be reused and the comparison is
    // meaningful.
    ASSERT_NE(second, first);
    EXPECT_EQ(keys(*second), QStringList{});
    // An eviction that succeeds writes nothing to the log.
    EXPECT_EQ(log->size(), 0);
}

TEST_F(KorvoDatabaseTest, FailedEvictionIsLoggedAndTheProviderCarriesOn)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // A version the store does not accept makes the opening fail, and the eviction with it.
    StoreRawFile(path()).exec("PRAGMA user_version = 7");
    auto log = std::make_shared<AppLog>();
    ProviderContainer container({overrideClock(m_clock), overrideWithValue(korvoDatabasePathProvider, path()),
                                 overrideWithValue(logProvider, log)});
    auto watching = container.listen(korvoDatabaseProvider, [](const std::shared_ptr<KorvoDatabase> &) {});
    auto db = container.read(korvoDatabaseProvider);
    // The eviction fails in the background, so its record arrives later. Stopping here on a
    // timeout also keeps constFirst from being called on an empty history.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return log->size() == 1; }));
    const LogRecord &record = log->history().constFirst();
    EXPECT_EQ(record.level, LogLevel::Warning);
    EXPECT_EQ(record.title, u"KorvoDatabase"_s);
    EXPECT_EQ(record.message, u"stale query-cache eviction failed — continuing"_s);
    EXPECT_NE(record.errorMessage.indexOf(u"schema version 7"_s), -1);
}

// Reads just the path, without the override the other tests use, so no database is opened in the
// user's folder.
TEST(KorvoDatabaseProviderPath, DefaultsToTheDocumentsFolder)
{
    ProviderContainer container;
    EXPECT_EQ(container.read(korvoDatabasePathProvider),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u"/korvo_cache.sqlite"_s);
}

// Crash safety: a child process (this test program again) writes query rows
// one committed statement at a time and reports each; it is killed midway.
namespace {
// Serves as both switch and argument: when set, the child test runs and uses the value as its file
// path.
constexpr const char *storeCrashVariable = "KORVO_STORE_CRASH_CHILD";
// Far above the forty rows the parent waits for, yet finite, so a child that is never killed still
// ends.
constexpr int storeCrashRowLimit = 2000;

// Pads the number with zeros to 64 characters, so 7 becomes 63 zeros and a 7. toInt turns it back
// into the row number.
QString storeCrashKey(int i) { return u"%1"_s.arg(i, 64, 10, QChar(u'0')); }

// Depends on i alone, so the parent can compute what a row must contain without asking the child.
// Row 2 starts at 20000 and rises by 0.125, and no two rows share a number. Three thousand numbers
// do not fit into one page of SQLite's usual size, so a half-written row could show.
QString storeCrashBlob(int i)
{
    FieldValues values(false);
    for (int v = 0; v < 3000; ++v)
        values.appendNumber(i * 10'000.0 + v / 8.0);
    return QString::fromUtf8(
        DataFrameCodec::encode({DataFrame({Field(u"value"_s, FieldType::number, values)}, u"row"_s, u"A"_s)}));
}
} // namespace

TEST(KorvoDatabaseCrashChild, WritesCommittedRowsUntilKilled)
{
    const QString path = qEnvironmentVariable(storeCrashVariable);
    // In a normal run of the whole program the variable is not set and the test steps aside.
    if (path.isEmpty())
        GTEST_SKIP() << "only runs as the child of KorvoDatabaseTest.KilledWriterLosesNoCommittedRow";
    KorvoDatabase db(path, nullptr);
    for (int i = 0; i < storeCrashRowLimit; ++i) {
        // Waiting comes before printing: a printed key is a promise that the row is committed, and
        // the parent checks exactly that.
        storeWait(db.upsertQuery(storeCrashKey(i), QDateTime::currentDateTime(), storeCrashBlob(i)));
        std::printf("committed %s\n", qPrintable(storeCrashKey(i)));
        // Standard output is a pipe here and would be buffered in large blocks, leaving the parent
        // without news of the rows.
        std::fflush(stdout);
    }
}

TEST_F(KorvoDatabaseTest, KilledWriterLosesNoCommittedRow)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the parent's environment, so the child keeps the settings it needs to
    // start.
    env.insert(QString::fromLatin1(storeCrashVariable), path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=KorvoDatabaseCrashChild.WritesCommittedRowsUntilKilled"_s});
    ASSERT_TRUE(child.waitForStarted(10'000));

    QByteArray output;
    const auto committed = [&output] {
        // Whole lines only: the last one may still be coming.
        QStringList keys;
        // The test framework writes to the same stream, so lines without the prefix are skipped.
        // The prefix is ten characters long, and the rest of the line is the key.
        for (const QByteArray &line : output.left(output.lastIndexOf('\n')).split('\n'))
            if (line.startsWith("committed "))
                keys.append(QString::fromLatin1(line.mid(10)));
        return keys;
    };
    while (committed().size() < 40) {
        ASSERT_TRUE(child.waitForReadyRead(30'000)) << "the child stopped writing";
        output += child.readAllStandardOutput();
    }
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10'000));
    // Lines written before the kill may still be in the pipe, and they are promises too.
    output += child.readAllStandardOutput();
    // Ended by a signal, not by a normal return that would have closed the database in order.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QStringList keys = committed();
    // If all rows were written, nothing was interrupted and the checks below would prove nothing.
    ASSERT_LT(keys.size(), storeCrashRowLimit) << "the child finished before it was killed";

    // The killed child could not clean up its write-ahead log; SQLite recovers the committed rows
    // from it on this opening.
    auto db = openStore();
    for (int i = 0; i < keys.size(); ++i) {
        // The keys must run from 0 without gaps, so a lost or reordered line is noticed as well.
        ASSERT_EQ(keys[i], storeCrashKey(i));
        const auto row = storeWait(db->query(keys[i]));
        ASSERT_TRUE(row.has_value()) << keys[i].toStdString();
        const QList<DataFrame> frames = DataFrameCodec::decode(row->responseBlob.toUtf8());
        EXPECT_EQ(row->responseBlob, storeCrashBlob(i));
        EXPECT_EQ(frames.size(), 1);
    }
    StoreRawFile raw(path());
    // SQLite answers with the single row ok when it finds no damage in the file's structure.
    EXPECT_EQ(raw.column("PRAGMA integrity_check"), QStringList{u"ok"_s});
    // Any row beyond the reported ones (committed just before the kill) is whole too.
    for (const QString &key : raw.column("SELECT cache_key FROM query_cache"))
        EXPECT_EQ(storeWait(db->query(key))->responseBlob, storeCrashBlob(key.toInt()));
}
