// The shared SQLite worker: a schema given by its user, created in a new
// file, migrated from an older one, and a file it cannot read left alone.
#include "core/storage/sqliteworker.h"

#include "http/spin.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
