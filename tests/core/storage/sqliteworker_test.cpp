// The shared SQLite worker: a schema given by its user, created in a new
// file, migrated from an older one, and a file it cannot read left alone.
#include "core/storage/sqliteworker.h"

#include "http/spin.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

SqliteSchema notesSchema(int version, std::vector<int> *migrations = nullptr)
{
    SqliteSchema schema;
    schema.version = version;
    schema.create = [](SqliteConnection &db) { db.exec(R"(CREATE TABLE "notes" ("text" TEXT NOT NULL))"); };
    if (migrations)
        schema.migrate = [migrations](SqliteConnection &db, int from) {
            migrations->push_back(from);
            db.exec(R"(ALTER TABLE "notes" ADD COLUMN "sent" INTEGER NOT NULL DEFAULT 0)");
        };
    return schema;
}

template<typename T>
auto settled(const Future<T> &future)
{
    EXPECT_TRUE(spinUntil([&] { return future.isSettled(); }));
    return future.value();
}

TEST(SqliteWorker, CreatesMigratesAndRefusesByVersion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"own/notes.sqlite"_s);
    {
        SqliteWorker worker(path, notesSchema(1), u"notes database"_s);
        (void)settled(worker.submit<void>([](SqliteConnection &db) {
            db.prepare(R"(INSERT INTO "notes" ("text") VALUES (?1))").bind(1, u"pump 3 noisy"_s).run();
            return std::monostate{};
        }));
        (void)settled(worker.close());
        EXPECT_TRUE(worker.submit<void>([](SqliteConnection &) { return std::monostate{}; }).hasError());
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A newer build without a migration does not open the file, and leaves it.
    {
        SqliteWorker worker(path, notesSchema(2), u"notes database"_s);
        EXPECT_TRUE(spinUntil([&] { return worker.opened().isSettled(); }));
        EXPECT_TRUE(worker.opened().hasError());
    }
    // With one, the rows stay and the file records the new version.
    std::vector<int> migrations;
    {
        SqliteWorker worker(path, notesSchema(2, &migrations), u"notes database"_s);
        const qint64 version = settled(worker.submit<qint64>([](SqliteConnection &db) {
            auto read = db.prepare("PRAGMA user_version");
            return read.step() ? read.integer(0) : qint64(-1);
        }));
        EXPECT_EQ(version, 2);
        const QString row = settled(worker.submit<QString>([](SqliteConnection &db) {
            auto read = db.prepare(R"(SELECT "text" || ':' || "sent" FROM "notes")");
            return read.step() ? read.text(0) : QString();
        }));
        EXPECT_EQ(row, u"pump 3 noisy:0"_s);
        (void)settled(worker.close());
    }
    EXPECT_EQ(migrations, std::vector<int>{1});
    // An older build refuses the newer file even with a migration of its own.
    SqliteWorker older(path, notesSchema(1, &migrations), u"notes database"_s);
    EXPECT_TRUE(spinUntil([&] { return older.opened().isSettled(); }));
    EXPECT_TRUE(older.opened().hasError());
    EXPECT_EQ(migrations.size(), 1u);
}

// The close: the window's end runs finishAll() and the process then ends at
// once, without destructors. A child process (this program again) issues
// writes without waiting for them, finishes and exits so; every write must be
// in the file, committed, and the file closed whole.
constexpr const char *quickExitVariable = "KORVO_SQLITE_QUICK_EXIT_CHILD";
constexpr int quickExitRows = 300;

TEST(SqliteWorkerQuickExitChild, IssuesWritesFinishesAndExits)
{
    const QString path = qEnvironmentVariable(quickExitVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "only runs as the child of SqliteWorker.QueuedWritesAreOnDiskAfterFinishAllAndAQuickExit";
    SqliteWorker worker(path, notesSchema(1), u"notes database"_s);
    const QString text(4000, u'x');
    for (int i = 0; i < quickExitRows; ++i) {
        // Two rows a piece of work, in one transaction: both or neither.
        (void)worker.submit<void>([i, text](SqliteConnection &db) {
            db.transaction([&] {
                for (int half = 0; half < 2; ++half)
                    db.prepare(R"(INSERT INTO "notes" ("text") VALUES (?1))")
                        .bind(1, u"%1.%2 "_s.arg(i).arg(half) + text)
                        .run();
            });
            return std::monostate{};
        });
    }
    SqliteWorker::finishAll();
    // Issued after: fails at once instead of being lost quietly.
    const Future<void> late = worker.submit<void>([](SqliteConnection &) { return std::monostate{}; });
    std::printf("late write %s\n", late.hasError() ? "refused" : "accepted");
    std::fflush(stdout);
    std::_Exit(0);
}

TEST(SqliteWorker, QueuedWritesAreOnDiskAfterFinishAllAndAQuickExit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.sqlite"_s);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(quickExitVariable), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=SqliteWorkerQuickExitChild.IssuesWritesFinishesAndExits"_s});
    ASSERT_TRUE(child.waitForFinished(60'000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(child.readAllStandardOutput().contains("late write refused"));

    // Closed whole: the log was folded into the file and removed.
    EXPECT_FALSE(QFile::exists(path + u"-wal"_s));
    SqliteConnection db(path, notesSchema(1));
    auto count = db.prepare(R"(SELECT count(*), count(DISTINCT substr("text", 1, instr("text", '.') - 1)) FROM "notes")");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 2 * quickExitRows);
    EXPECT_EQ(count.integer(1), quickExitRows);
    auto check = db.prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), u"ok"_s);
}

} // namespace
