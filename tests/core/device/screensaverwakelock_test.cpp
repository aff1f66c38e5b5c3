// The screen wake lock over the desktop's screen saver, inside a private
// D-Bus session (see tests/CMakeLists.txt) with a fake screen saver on its
// own connection and thread.
#include "core/device/screensaverwakelock.h"

#include "fakescreensaver.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeScreenSaver;
using korvo::testing::ScreenSaverCall;

namespace {

const QString &appName = korvo::testing::wakeLockTestApp;
const QString &reason = korvo::testing::wakeLockTestReason;
// Builds the record a test expects, to be compared with what the fake recorded. The path defaults
// to the main one, so only the root path test has to name its own.
ScreenSaverCall inhibit(uint cookie, const QString &path = FakeScreenSaver::mainPath)
{
    return FakeScreenSaver::inhibit(cookie, path);
}
ScreenSaverCall unInhibit(uint cookie, const QString &path = FakeScreenSaver::mainPath)
{
    return FakeScreenSaver::unInhibit(cookie, path);
}

// The wake lock's own messages, while it lives.
class WakeLockMessages {
public:
    // The list is static and outlives each instance, so it is emptied before the handler goes in.
    // Otherwise the second case of the info level test would start with the message of the first.
    WakeLockMessages()
    {
        s_messages.clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and has to
        // write to a static member. Messages of other categories are not passed on to the previous
        // handler while this one is installed.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            // The category may be null, so it is tested before it is compared.
            if (context.category && QLatin1StringView(context.category) == "korvo.wakelock"_L1)
                s_messages.append({type, text});
        });
    }
    ~WakeLockMessages() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] static const QList<std::pair<QtMsgType, QString>> &messages() { return s_messages; }

private:
    static inline QList<std::pair<QtMsgType, QString>> s_messages;
    QtMessageHandler m_previous = nullptr;
};

class ScreenSaverWakeLock : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so no test has to check the bus
    // itself.
    void SetUp() override
    {
        if (!fake.connected())
            GTEST_SKIP() << "needs a private session bus (run through ctest)";
    }
    // Waits until `count` calls are recorded and nothing is on its way, then
    // makes sure no further call follows.
    QList<ScreenSaverCall> callsOnceSettled(const ScreenSaverWakeLockService &lock, int count)
    {
        // Both conditions are needed: a recorded inhibit may still wait for its answer, and the
        // cookie comes only with that answer.
        EXPECT_TRUE(korvo::testing::waitUntil([&] { return fake.calls().size() >= count && !lock.pending(); },
                                              u"the screen saver's calls"_s));
        // The list is read after the flush and compared whole by the callers, so one call too many
        // fails a test just as a missing one does.
        fake.flush(QDBusConnection::sessionBus());
        return fake.calls();
    }

    // A new fixture is built for each test, so the fake starts over and the first cookie is 41 in
    // each of them.
    FakeScreenSaver fake;
};

} // namespace

TEST_F(ScreenSaverWakeLock, EachReleaseGivesBackTheCookieOfItsOwnInhibit)
{
    ASSERT_TRUE(fake.serve());
    ScreenSaverWakeLockService lock(appName, reason);
    EXPECT_FALSE(lock.holding());

    lock.keepAwake();
    EXPECT_EQ(callsOnceSettled(lock, 1), QList<ScreenSaverCall>({inhibit(41)}));
    EXPECT_TRUE(lock.holding());
    lock.release();
    // Checked before waiting: holding() turns false with the request itself, not with the screen
    // saver's answer.
    EXPECT_FALSE(lock.holding());
    EXPECT_EQ(callsOnceSettled(lock, 2), QList<ScreenSaverCall>({inhibit(41), unInhibit(41)}));

    lock.keepAwake();
    (void)callsOnceSettled(lock, 3);
    lock.release();
    // The second inhibit got cookie 42, so giving back 41 again would fail here.
    EXPECT_EQ(callsOnceSettled(lock, 4),
              QList<ScreenSaverCall>({inhibit(41), unInhibit(41), inhibit(42), unInhibit(42)}));
}

TEST_F(ScreenSaverWakeLock, RepeatedRequestsHoldOneInhibitAtATime)
{
    ASSERT_TRUE(fake.serve());
    ScreenSaverWakeLockService lock(appName, reason);
    lock.keepAwake();
    lock.keepAwake(); // while the first is on its way
    EXPECT_EQ(callsOnceSettled(lock, 1), QList<ScreenSaverCall>({inhibit(41)}));
    lock.keepAwake(); // while held
    // Requests are not counted: this one release ends all three keepAwake calls, and the next one
    // must send nothing.
    lock.release();
    lock.release();
    EXPECT_EQ(callsOnceSettled(lock, 2), QList<ScreenSaverCall>({inhibit(41), unInhibit(41)}));
}

// Requests that arrive while the screen saver has not yet answered: the
// answer's cookie is kept or given back by the last of them.
TEST_F(ScreenSaverWakeLock, RequestsWhileTheInhibitIsOnItsWayEndWithTheLastOne)
{
    struct Case {
        const char *name;
        std::vector<bool> keepAwake; // true: keepAwake, false: release; after the first keepAwake
        bool held;
    };
    const std::vector<Case> cases = {
        {"released", {false}, false},
        {"released and kept again", {false, true}, true},
        {"kept twice, then released", {true, false}, false},
        {"released twice and kept again", {false, false, true}, true},
    };
    ASSERT_TRUE(fake.serve());
    // The fake serves all the cases and its list keeps growing, so each case skips the calls
    // recorded before it. The first case adds inhibit(41) and unInhibit(41), which leaves recorded
    // at 2 and cookie at 42 for the second.
    int recorded = 0;
    uint cookie = 41;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenSaverWakeLockService lock(appName, reason);
        // Set before the request, so that the answer cannot arrive before the case has made its
        // further requests.
        fake.holdAnswers(true);
        lock.keepAwake();
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return fake.calls().size() == recorded + 1; }, u"the inhibit"_s));
        for (const bool keep : c.keepAwake)
            keep ? lock.keepAwake() : lock.release();
        EXPECT_TRUE(lock.pending());
        fake.holdAnswers(false);
        fake.answerHeld();
        QList<ScreenSaverCall> expected = fake.calls().mid(0, recorded);
        expected << inhibit(cookie);
        if (!c.held)
            expected << unInhibit(cookie);
        EXPECT_EQ(callsOnceSettled(lock, int(expected.size())), expected);
        EXPECT_EQ(lock.holding(), c.held);
        recorded = int(expected.size());
        // A lock that ended up held is released inside its own case. This shows that it kept the
        // right cookie, and the extra call is counted so that the next case starts from the right
        // place.
        if (c.held) {
            lock.release();
            ASSERT_EQ(callsOnceSettled(lock, recorded + 1).constLast(), unInhibit(cookie));
            ++recorded;
        }
        ++cookie;
    }
}

TEST_F(ScreenSaverWakeLock, ACookieThatArrivesAfterTheServiceWentIsGivenBack)
{
    ASSERT_TRUE(fake.serve());
    fake.holdAnswers(true);
    {
        ScreenSaverWakeLockService lock(appName, reason);
        lock.keepAwake();
        // The inhibit must have reached the fake before the scope ends; the lock is then destroyed
        // with its answer still held back.
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return fake.calls().size() == 1; }, u"the inhibit"_s));
    }
    fake.answerHeld();
    // No lock is left to ask for pending(), so the wait looks at the fake alone.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return fake.calls().size() == 2; }, u"the cookie given back"_s));
    EXPECT_EQ(fake.calls(), QList<ScreenSaverCall>({inhibit(41), unInhibit(41)}));
}

TEST_F(ScreenSaverWakeLock, FallsBackToTheRootPathAndGivesTheCookieBackThere)
{
    // Only the root path is served. The cookie is good only where it was issued, so the release
    // has to go to the same path as the inhibit.
    ASSERT_TRUE(fake.serve({FakeScreenSaver::rootPath}));
    ScreenSaverWakeLockService lock(appName, reason);
    lock.keepAwake();
    EXPECT_EQ(callsOnceSettled(lock, 1), QList<ScreenSaverCall>({inhibit(41, FakeScreenSaver::rootPath)}));
    EXPECT_TRUE(lock.holding());
    lock.release();
    EXPECT_EQ(callsOnceSettled(lock, 2), QList<ScreenSaverCall>({inhibit(41, FakeScreenSaver::rootPath),
                                                                 unInhibit(41, FakeScreenSaver::rootPath)}));
}

// No screen saver is no fault: one line at info level, whatever the board
// asks, and nothing held.
TEST_F(ScreenSaverWakeLock, ABusWithoutTheScreenSaverIsToldOnceAtInfoLevel)
{
    struct Case {
        const char *name;
        QDBusConnection bus;
    };
    // The fake is connected but never asked to serve here, so the first bus is real and lacks the
    // service. The second names a connection that was never opened, which gives a disconnected
    // object.
    const std::vector<Case> cases = {
        {"no screen saver on the bus", QDBusConnection::sessionBus()},
        {"no bus at all", QDBusConnection(u"korvo-no-bus"_s)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the lock, so it also catches what the lock says while it is built. A new
        // one in each case makes "once" count per lock.
        WakeLockMessages log;
        ScreenSaverWakeLockService lock(appName, reason, c.bus);
        // Three rounds against one expected message: the later failures have to stay silent.
        for (int i = 0; i < 3; ++i) {
            lock.keepAwake();
            ASSERT_TRUE(korvo::testing::waitUntil([&] { return !lock.pending(); }, u"the answer"_s));
            EXPECT_FALSE(lock.holding());
            lock.release();
        }
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_EQ(log.messages().constFirst().first, QtInfoMsg);
    }
    EXPECT_TRUE(fake.calls().isEmpty());
}
