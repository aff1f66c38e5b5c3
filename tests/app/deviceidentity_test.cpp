/*
 * Checks how a device id is made, cached for the process and brought into agreement between the
 * preferences and the secure store. The cache is cleared before and after a test, since an id left
 * there would answer in place of the stores. reconcile() drives its task to the end on a virtual
 * clock, while stable() expects its task to finish at once.
 */
#include "core/config/preferencestore.h"
#include "core/kernel/async.h"
#include "core/push/deviceidentity.h"

#include "clock/virtualclock.h"
#include "storage/memorysecurestore.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace korvo;
using korvo::testing::MemorySecureStore;

namespace {
const QString key = QString::fromLatin1(deviceIdKey);

class DeviceIdentity : public ::testing::Test {
protected:
    void SetUp() override { clearDeviceIdCache(); }
    void TearDown() override { clearDeviceIdCache(); }

    // Runs the reconciliation to its end on the virtual clock.
    void reconcile()
    {
        // Up to ten steps of 1000 ms. With a hanging store the read and then the write each take
        // 3000 ms to give up, so the sixth step ends it. Small steps let the second wait begin
        // before the clock moves past it.
        auto done = Future<void>::fromTask(reconcileDeviceIdWithKeychain(prefs, secure, clock));
        for (int i = 0; i < 10 && !done.isSettled(); ++i)
            clock.advance(1000);
        ASSERT_TRUE(done.isSettled());
        (void)done.value();
    }
    QString stable()
    {
        auto id = Future<QString>::fromTask(stableDeviceId(prefs));
        // ASSERT_TRUE needs a function returning void, hence EXPECT_TRUE here.
        EXPECT_TRUE(id.isSettled());
        return id.value();
    }

    QTemporaryDir dir;
    // Has to follow `dir`, whose path its initialiser uses.
    PreferenceStore prefs{dir.filePath(QStringLiteral("prefs.ini"))};
    MemorySecureStore secure;
    korvo::testing::VirtualClock clock;
};
} // namespace

TEST_F(DeviceIdentity, NewIdsAre32LowerHexDigitsAndDiffer)
{
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    const QString a = newDeviceId();
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, newDeviceId());
}

TEST_F(DeviceIdentity, StableIdIsMadeOnceStoredAndCached)
{
    const QString id = stable();
    EXPECT_EQ(prefs.getString(key), id);
    prefs.setString(key, QStringLiteral("changed-behind-its-back"));
    EXPECT_EQ(stable(), id); // cached for the process
    EXPECT_EQ(stable(), id); // and answering from the cache leaves it in place
    clearDeviceIdCache();
    // With the cache gone the stored text is returned as it stands, although it is not 32 hex
    // digits: stored ids are not checked for their form.
    EXPECT_EQ(stable(), QStringLiteral("changed-behind-its-back"));
}

TEST_F(DeviceIdentity, ReconciliationMakesBothStoresAgree)
{
    struct Case {
        const char *name;
        const char *pref;   // nullptr: absent
        const char *copy;   // nullptr: absent
        const char *expect; // nullptr: a new id in both
    } cases[] = {
        {"preference wins", "aaaa", "bbbb", "aaaa"},
        {"copy restores", nullptr, "bbbb", "bbbb"},
        {"empty preference counts as none", "", "bbbb", "bbbb"},
        {"copy made", "aaaa", nullptr, "aaaa"},
        {"both new", nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the cache and both stores, so all three are emptied to keep one case's
        // id out of the next.
        clearDeviceIdCache();
        prefs.remove(key);
        secure.values.clear();
        if (c.pref)
            prefs.setString(key, QString::fromLatin1(c.pref));
        if (c.copy)
            secure.values.insert(key, QString::fromLatin1(c.copy));
        reconcile();
        const QString inPrefs = prefs.getString(key).value_or(QString());
        // Two absent ids would also compare equal, as empty strings; the checks that follow rule
        // that out.
        EXPECT_EQ(secure.values.value(key), inPrefs);
        if (c.expect)
            EXPECT_EQ(inPrefs, QString::fromLatin1(c.expect));
        else
            EXPECT_EQ(inPrefs.size(), 32);
        EXPECT_EQ(stable(), inPrefs); // readers see the reconciled id
    }
}

TEST_F(DeviceIdentity, ASecureStoreThatFailsOrHangsNeverFailsReconciliation)
{
    // NoLoginCollection: a keyring that answers but refuses every write.
    for (auto mode : {MemorySecureStore::Mode::Fail, MemorySecureStore::Mode::Hang,
                      MemorySecureStore::Mode::NoLoginCollection}) {
        clearDeviceIdCache();
        // Without this the id from the previous mode would remain and the length check would prove
        // nothing.
        prefs.remove(key);
        secure.mode = mode;
        reconcile();
        EXPECT_EQ(prefs.getString(key).value_or(QString()).size(), 32);
    }
}
