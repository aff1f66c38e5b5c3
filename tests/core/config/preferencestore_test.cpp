// The preference store's values kept apart: a file of their own beside the
// INI, read once, written off the UI thread in order, and never rewritten by
// a write of another key.
#include "core/config/preferencestore.h"
#include "settle/settle.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// A failed write settles the future as well, so waiting alone proves nothing; value() has to
// follow for a failure to reach the test.
void waitFlushed(PreferenceStore &store)
{
    const Future<void> flushed = store.flushed();
    korvo::testing::waitUntil([&] { return flushed.isSettled(); }, u"the kept-apart writes"_s);
    (void)flushed.value(); // rethrows a failed write
}

} // namespace

TEST(PreferenceStoreApart, AKeptApartListLivesInItsOwnFileAndSurvivesARestart)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"prefs.ini"_s);
    // Line breaks, non-ASCII text, an empty entry and 300,000 characters in one entry: each could
    // be damaged or cut short by a careless file format.
    const QStringList big{u"row one"_s, u"line\nbreak and ünïcödé"_s, QString(), QString(300'000, u'x')};
    QString apartFile;
    {
        PreferenceStore store(ini);
        store.setString(u"theme"_s, u"dark"_s);
        store.keepApart(u"outbox"_s);
        EXPECT_FALSE(store.contains(u"outbox"_s));
        EXPECT_TRUE(store.flushed().isSettled()); // nothing pending
        store.setStringList(u"outbox"_s, {u"old"_s});
        // Written straight after the old value with no flush between, so the writes must keep
        // their order; the reopened store below would otherwise read the old list.
        store.setStringList(u"outbox"_s, big);
        // Reads come from memory at once.
        EXPECT_EQ(store.getStringList(u"outbox"_s), big);
        waitFlushed(store);
        apartFile = store.apartPath(u"outbox"_s);
        EXPECT_EQ(QFileInfo(apartFile).absolutePath(), QFileInfo(ini).absolutePath());
        // Taken after the flush, as a write still under way would change the time and size and
        // spoil the comparison.
        const QDateTime written = QFileInfo(apartFile).lastModified();
        const qint64 size = QFileInfo(apartFile).size();
        // Another key's write leaves the list's file alone and the INI small.
        store.setInt(u"count"_s, 3);
        EXPECT_EQ(QFileInfo(apartFile).lastModified(), written);
        EXPECT_EQ(QFileInfo(apartFile).size(), size);
        // The list alone is 300,000 characters, so an INI this small cannot contain it.
        EXPECT_LT(QFileInfo(ini).size(), 1000);
    }
    {
        PreferenceStore store(ini);
        // The new store is told again which key is kept apart, before the first read of it.
        store.keepApart(u"outbox"_s);
        EXPECT_EQ(store.getStringList(u"outbox"_s), big);
        EXPECT_EQ(store.getString(u"theme"_s), u"dark"_s);
        store.remove(u"outbox"_s);
        // The removal shows in memory at once, while the file is checked only after the flush.
        EXPECT_FALSE(store.getStringList(u"outbox"_s));
        waitFlushed(store);
        EXPECT_FALSE(QFile::exists(apartFile));
    }
}

TEST(PreferenceStoreApart, AValueFromTheIniMovesToItsOwnFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"prefs.ini"_s);
    {
        // This store never calls keepApart, so the list is written into the INI like any other
        // value.
        PreferenceStore store(ini);
        store.setStringList(u"outbox"_s, {u"a"_s, u"b"_s});
    }
    {
        PreferenceStore store(ini);
        store.keepApart(u"outbox"_s);
        // The moved value has to be readable right away, without waiting for its new file to be
        // written.
        EXPECT_EQ(store.getStringList(u"outbox"_s), (QStringList{u"a"_s, u"b"_s}));
        waitFlushed(store);
    }
    // Opens the INI without the store, which would return the list from either place and so hide a
    // leftover entry.
    QSettings raw(ini, QSettings::IniFormat);
    EXPECT_FALSE(raw.contains(u"outbox"_s));
    PreferenceStore again(ini);
    again.keepApart(u"outbox"_s);
    EXPECT_EQ(again.getStringList(u"outbox"_s), (QStringList{u"a"_s, u"b"_s}));
}

TEST(PreferenceStoreApart, AWriteThatCannotReachTheDiskFailsItsFlush)
{
    QTemporaryDir dir;
    // The folder of the INI is a file: nothing can be written beside it.
    QFile blocker(dir.filePath(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PreferenceStore store(dir.filePath(u"blocked/prefs.ini"_s));
    store.keepApart(u"outbox"_s);
    // The call itself does not throw; the failure is reported through the future from flushed().
    store.setStringList(u"outbox"_s, {u"a"_s});
    const Future<void> flushed = store.flushed();
    korvo::testing::waitUntil([&] { return flushed.isSettled(); }, u"the failed write"_s);
    EXPECT_THROW((void)flushed.value(), PreferenceStoreError);
}

TEST(PreferenceStoreApart, TheListFileFormatRoundTripsAndRejectsDamage)
{
    // An empty list and a list of one empty string must stay apart. The last list has texts that
    // look like the format's own length lines, so entries have to be cut by length, not by line.
    const QStringList lists[] = {{}, {QString()}, {u"a"_s, u"\n\n"_s, u"12\nx"_s}};
    for (const QStringList &list : lists)
        EXPECT_EQ(PreferenceStore::decodeList(PreferenceStore::encodeList(list)), list);
    // The damaged forms include a missing last byte, an entry that claims 9 but is followed by
    // only ab, and lengths that are huge or negative.
    const QByteArray good = PreferenceStore::encodeList({u"abc"_s});
    for (const QByteArray &bad : {QByteArray(), QByteArray("nope"), good.left(good.size() - 1), good + "9\nab\n",
                                  QByteArray("korvo-list 1\n99999999999999\n"), QByteArray("korvo-list 1\n-1\n\n")})
        EXPECT_FALSE(PreferenceStore::decodeList(bad)) << bad.constData();
}
