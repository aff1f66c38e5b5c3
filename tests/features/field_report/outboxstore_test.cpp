// The outbox store over the preference store: its row format, the 20-entry
// cap, the picture limit, unreadable rows, and a kill at any moment losing
// no report whose enqueue completed.
#include "core/config/preferencestore.h"
#include "features/field_report/data/reportoutboxstore.h"
#include "http/taskfailure.h"
#include "settle/settle.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

// Fixed UTC base, so the createdAt texts expected in the rows below come out the same on every
// machine.
const QDateTime t0(QDate(2024, 6, 12), QTime(9, 0), Qt::UTC);

// The minute sets createdAt alone: entry("r2", 1) is created at 09:01 UTC. The payload repeats the
// id, so a payload stored under the wrong entry would show. attempts and lastError stay at their
// defaults, as for a report not yet tried.
OutboxEntry entry(const QString &id, int minute, std::optional<QByteArray> picture = std::nullopt)
{
    OutboxEntry e;
    e.reportId = id;
    e.payload = u"{\"reportId\":\""_s + id + u"\"}"_s;
    e.createdAt = t0.addSecs(60 * minute);
    e.composerSub = u"user-a"_s;
    e.screenshot = std::move(picture);
    return e;
}

// Keeps the order of the list, so a comparison checks the reading order as well as which entries
// are there.
QStringList ids(const QList<OutboxEntry> &entries)
{
    QStringList out;
    for (const OutboxEntry &e : entries)
        out.append(e.reportId);
    return out;
}

// gtest builds a new fixture object for each test, so each gets its own folder. The test and the
// store share one PreferenceStore, which lets rows() see the store's writes without reopening the
// file. Members are destroyed in reverse order, so the folder goes after the objects that use a
// file in it.
class OutboxStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
        store = std::make_unique<PrefsReportOutboxStore>(prefs);
    }
    // Runs before the members are destroyed, so queued work can end while the store and the
    // preferences still exist.
    void TearDown() override { korvo::testing::settleUntilQuiet(); }
    QList<OutboxEntry> pending() { return runTask(store->pending(20)); }
    // The raw rows, including those pending() skips; comparing the two tells a skipped row from a
    // removed one. A missing key counts as an empty list.
    QStringList rows() { return prefs->getStringList(PrefsReportOutboxStore::key()).value_or(QStringList()); }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    std::unique_ptr<PrefsReportOutboxStore> store;
};

} // namespace

TEST_F(OutboxStore, WritesRowsInTheStoredFormat)
{
    // The first byte is not valid UTF-8, so the picture has to be stored as base64: bytes 89 50 4E
    // 47 become iVBORw== in the row.
    OutboxEntry e = entry(u"r1"_s, 0, QByteArray("\x89PNG", 4));
    runTask(store->enqueue(e));
    runTask(store->enqueue(entry(u"r2"_s, 1)));
    // Raises attempts from 0 to 1 and adds lastError, a field that r1's row leaves out.
    runTask(store->recordAttempt(u"r2"_s, u"ReportSubmitFailure(500, terminal: false, boom)"_s));
    // Compared as text, which pins the field order, the .000Z milliseconds and the absence of
    // unset optional fields.
    EXPECT_EQ(rows(), (QStringList{
        uR"x({"reportId":"r1","payload":"{\"reportId\":\"r1\"}","createdAt":"2024-06-12T09:00:00.000Z","composerSub":"user-a","attempts":0,"screenshot":"iVBORw=="})x"_s,
        uR"x({"reportId":"r2","payload":"{\"reportId\":\"r2\"}","createdAt":"2024-06-12T09:01:00.000Z","composerSub":"user-a","attempts":1,"lastError":"ReportSubmitFailure(500, terminal: false, boom)"})x"_s}));
    const QList<OutboxEntry> read = pending();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], e);
    EXPECT_EQ(read[1].attempts, 1);
}

TEST_F(OutboxStore, KeepsTwentyDropsRepeatsAndLeavesOutLargePictures)
{
    for (int i = 1; i <= 20; ++i)
        runTask(store->enqueue(entry(u"r%1"_s.arg(i), i)));
    // One past the cap: r1, the oldest, gives way, leaving r2 to r21.
    runTask(store->enqueue(entry(u"r21"_s, 21)));
    QList<OutboxEntry> all = pending();
    EXPECT_EQ(all.size(), 20);
    EXPECT_EQ(all.first().reportId, u"r2"_s);
    EXPECT_EQ(all.last().reportId, u"r21"_s);

    // A repeated id changes nothing, also with other contents.
    runTask(store->recordAttempt(u"r5"_s, u"x"_s));
    // The late minute and the picture would show if the repeat replaced the stored entry. It must
    // stay at index 3, after r2, r3 and r4, and keep the attempt recorded above, so filing twice
    // does not reset the retry count.
    OutboxEntry again = entry(u"r5"_s, 99, QByteArray("new"));
    runTask(store->enqueue(again));
    all = pending();
    EXPECT_EQ(all.size(), 20);
    EXPECT_EQ(all[3].reportId, u"r5"_s);
    EXPECT_EQ(all[3].attempts, 1);
    EXPECT_FALSE(all[3].screenshot);

    runTask(store->clear());
    EXPECT_TRUE(pending().isEmpty());
    // The limit is inclusive: 716,800 bytes are kept and 716,801 are not. Over it, the picture
    // alone is left out; the entry and its payload stay.
    runTask(store->enqueue(entry(u"exact"_s, 1, QByteArray(716'800, 'p'))));
    runTask(store->enqueue(entry(u"over"_s, 2, QByteArray(716'801, 'p'))));
    all = pending();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].screenshot->size(), 716'800);
    EXPECT_FALSE(all[1].screenshot);
    EXPECT_EQ(all[1].payload, entry(u"over"_s, 2).payload);
}

TEST_F(OutboxStore, UnreadableRowsAreSkippedAndVanishAtTheNextWrite)
{
    // Made by the entry's own toJson(), so the row can be compared character for character after
    // the rewrite below.
    const QString good = QString::fromUtf8(entry(u"ok"_s, 5).toJson());
    // Written around the store. Three rows can be read: e, despite a fractional count and a broken
    // picture, f, which has none of the optional fields, and ok.
    prefs->setStringList(PrefsReportOutboxStore::key(), {
        u"not json"_s,
        u"[1,2]"_s,
        uR"({"reportId":"a","createdAt":"2024-06-12T09:00:00Z"})"_s,                       // no payload
        uR"({"reportId":"b","payload":"{}","createdAt":"soon"})"_s,                          // bad time
        uR"({"reportId":"c","payload":"{}","createdAt":"2024-06-12T09:00:00Z","attempts":"2"})"_s,
        uR"({"reportId":"d","payload":"{}","createdAt":"2024-06-12T09:00:00Z","lastError":7})"_s,
        uR"({"reportId":"e","payload":"{}","createdAt":"2024-06-12T09:03:00+01:00","attempts":2.9,"screenshot":"%%%"})"_s,
        uR"({"reportId":"f","payload":"{}","createdAt":"2024-06-12T09:04:00Z"})"_s,
        good,
    });
    QList<OutboxEntry> all = pending();
    EXPECT_EQ(ids(all), (QStringList{u"e"_s, u"f"_s, u"ok"_s}));
    // 2.9 is cut to 2, not rounded to 3, while the text "2" in row c makes that whole row
    // unreadable.
    EXPECT_EQ(all[0].attempts, 2);
    // A picture that cannot be decoded costs the picture, not the report.
    EXPECT_FALSE(all[0].screenshot);
    // 09:03 at +01:00 is 08:03 UTC.
    EXPECT_EQ(all[0].createdAt, QDateTime(QDate(2024, 6, 12), QTime(8, 3), Qt::UTC));
    EXPECT_EQ(all[1].composerSub, QString());
    EXPECT_EQ(all[1].attempts, 0);
    EXPECT_EQ(rows().size(), 9); // reads write nothing

    // An unknown id: recordAttempt writes nothing; remove rewrites the readable rows.
    runTask(store->recordAttempt(u"nobody"_s, u"x"_s));
    EXPECT_EQ(rows().size(), 9);
    // Nothing matches, yet the readable rows are written back: the six bad ones go and three stay.
    runTask(store->remove(u"nobody"_s));
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(rows().last(), good);
}

TEST_F(OutboxStore, ANewStoreOnTheSameFolderFindsTheEntries)
{
    runTask(store->enqueue(entry(u"r1"_s, 1, QByteArray(700'000, 'p'))));
    runTask(store->enqueue(entry(u"r2"_s, 2)));
    // Store and preferences are both released before the file is opened again, so the new pair
    // reads what reached the disk.
    store.reset();
    prefs.reset();
    auto reopened = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    PrefsReportOutboxStore again(reopened);
    const QList<OutboxEntry> all = runTask(again.pending(20));
    EXPECT_EQ(ids(all), (QStringList{u"r1"_s, u"r2"_s}));
    EXPECT_EQ(all[0].screenshot->size(), 700'000);
}

// The child of the kill test: files 100 reports one after another in the
// folder it is given, printing each id once its enqueue has completed.
TEST(OutboxKill, ChildFilesReports)
{
    // Set by the parent test for its child; in an ordinary run the variable is missing and the
    // test skips itself.
    const QString folder = qEnvironmentVariable("KORVO_OUTBOX_CHILD");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by OutboxKill.NoFiledReportIsLost";
    auto prefs = std::make_shared<PreferenceStore>(folder + u"/prefs.ini"_s);
    PrefsReportOutboxStore store(prefs);
    for (int i = 0; i < 100; ++i) {
        // Padded to three digits, so i = 7 gives kill-007 and the parent can rebuild an id from a
        // count.
        const QString id = u"kill-%1"_s.arg(i, 3, 10, QChar(u'0'));
        // runTask returns once the enqueue has completed. Printing earlier would let the parent
        // count a report that the kill may still lose.
        runTask(store.enqueue(entry(id, i, QByteArray(60'000, char('a' + i % 26)))));
        std::printf("%s\n", qPrintable(id));
        // Output to a pipe is buffered; without the flush, ids of completed reports would die with
        // the child.
        std::fflush(stdout);
    }
}

// Runs this same test program as a child, kills it in the middle of its loop and opens the file it
// leaves behind. SIGKILL cannot be caught, so no destructor or exit handler gets to finish the
// child's writes.
TEST(OutboxKill, NoFiledReportIsLost)
{
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KORVO_OUTBOX_CHILD"_s, dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList printed;
    QByteArray buffer;
    // A read may end in the middle of a line, so the remainder waits in the buffer for its
    // newline. The prefix check leaves out gtest's own output.
    const auto takeLines = [&] {
        buffer += child.readAllStandardOutput();
        while (buffer.contains('\n')) {
            const qsizetype end = buffer.indexOf('\n');
            const QString line = QString::fromUtf8(buffer.left(end));
            buffer.remove(0, end + 1);
            if (line.startsWith(u"kill-"_s))
                printed.append(line);
        }
    };
    QObject::connect(&child, &QProcess::readyReadStandardOutput, takeLines);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=OutboxKill.ChildFilesReports"_s});
    ASSERT_TRUE(child.waitForStarted());
    // 37 is past the cap of 20, so old entries are already being pushed out when the kill comes,
    // and it is well short of the child's 100.
    korvo::testing::waitUntil([&] { return printed.size() >= 37; }, u"37 filed reports"_s);
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // Lines printed before the kill that were still in the pipe count too.
    takeLines();
    ASSERT_LT(printed.size(), 100) << "the child finished before the kill";

    auto prefs = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    PrefsReportOutboxStore store(prefs);
    const QStringList found = ids(runTask(store.pending(20)));
    // The outbox keeps the 20 newest: every one of those that was printed is
    // there; at most the one being filed at the kill is there unprinted.
    for (const QString &id : printed.mid(std::max<qsizetype>(0, printed.size() - 20)))
        EXPECT_TRUE(found.contains(id)) << qPrintable(id);
    // Ids count from 0, so after 37 printed ids, the last being kill-036, the one in progress is
    // kill-037.
    const QString next = u"kill-%1"_s.arg(printed.size(), 3, 10, QChar(u'0'));
    for (const QString &id : found)
        EXPECT_TRUE(printed.contains(id) || id == next) << qPrintable(id);
    // As many raw rows as readable entries: the kill left no damaged row behind.
    EXPECT_EQ(prefs->getStringList(PrefsReportOutboxStore::key()).value_or(QStringList()).size(), found.size());
}
