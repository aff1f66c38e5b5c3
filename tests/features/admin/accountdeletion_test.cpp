// Account deletion: the client's reading of the backend's answers on the
// wire (sent once, as the signed-in user even while viewing as someone), the
// delete-by date in local time, and the whole flow over the real session,
// cache database and field-report outbox.
#include "features/admin/state/accountdeletion.h"
#include "features/admin/state/accountdeletionclient.h"

#include "auth/sessionfixture.h"
#include "clock/virtualclock.h"
#include "core/config/preferencestore.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/network/retryinterceptor.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"
#include "features/admin/data/actingasinterceptor.h"
#include "features/field_report/data/reportoutboxstore.h"
#include "features/field_report/state/reportoutboxclear.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "errors/recordingreporter.h"
#include "settle/settle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kPath = u"/me/account-deletion"_s;

// Hour and minute default to midnight. The result is in UTC, so comparing it with a parsed date
// doesn't depend on the zone of the machine.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

// A view-as session of `username`.
ActingAs viewing(const QString &username)
{
    ActingAs session;
    session.username = username;
    return session;
}

// The outcome of one request whose answer is `reply`, on a client that would
// retry a transient failure; the requests the server saw.
class AccountDeletionClientTest : public ::testing::Test {
protected:
    // The members are initialized before this body runs, so the result of listen() is known here.
    // EXPECT is used because the fatal ASSERT macros can't be used in a constructor.
    AccountDeletionClientTest() { EXPECT_TRUE(listening); }
    // Runs before the members are destroyed, so work still in progress ends while the server,
    // client and container exist.
    void TearDown() override { settleUntilQuiet(); }

    // Declared ahead of the client and its retry interceptor, which are given this clock, so it is
    // destroyed after them. Time moves only when a test advances it.
    VirtualClock clock{QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
    FakeHttpServer server;
    const bool listening = server.listen();
    SettleOnExit settleOnExit;
    // Breaks a cycle: the client's interceptor needs the container, and the container is built
    // with the client as an override. It stays null until `bound` is initialized, which is fine
    // because the interceptor's lambda reads it when called, not when created.
    ProviderContainer *self = nullptr;
    // Unlike the flow fixture below, this client carries the acting-as and retry interceptors, so
    // the tests can show that the deletion request is neither resent nor marked with the viewed
    // user.
    std::shared_ptr<HttpClient> http = HttpClient::create(
        server.baseUrl().toString(), {5000, 5000, 5000},
        {actingAsInterceptor([this] { return self->read(actingAsProvider); }, [] {}),
         std::make_shared<RetryInterceptor>(clock)},
        clock);
    ProviderContainer container{{overrideWithValue(tolvanHttpProvider, http)}};
    // The comma expression stores the container's address and yields true. It has to stay below
    // `container`, since members are initialized in the order they are declared.
    const bool bound = (self = &container, true);
};

} // namespace

TEST_F(AccountDeletionClientTest, ReadsEachAnswer)
{
    // Expected whenever the refusal is recognized but its own message is missing, blank or not a
    // text.
    const QString demoDefault = u"The shared demo account can't be deleted."_s;
    // Two rules run through the rows. A scheduled answer stays scheduled when its date is missing,
    // malformed or a number; just the date is dropped. For a refusal, an "error" text in "detail"
    // decides over the outer one: "conflict" inside beats "demo_account" outside, while a null
    // inside lets the outer " demo_account " count, trimmed. The message comes from the same
    // object as the error, so a blank inner message gives the default sentence and not "outer".
    const struct {
        int status;
        const char *body;
        AccountDeletionResult expected;
    } cases[] = {
        {200, R"({"status":"scheduled","deleteBy":" 2027-01-05T10:00:00Z "})",
         AccountDeletionScheduled{utc(2027, 1, 5, 10)}},
        {202, R"({"status":"scheduled"})", AccountDeletionScheduled{}},
        {200, R"({"status":"scheduled","deleteBy":"next week"})", AccountDeletionScheduled{}},
        {200, R"({"status":"scheduled","deleteBy":1767225600})", AccountDeletionScheduled{}},
        {200, R"({"status":"pending"})", AccountDeletionFailed{200}},
        {200, R"({"status":"Scheduled"})", AccountDeletionFailed{200}},
        {200, R"(["scheduled"])", AccountDeletionFailed{200}},
        {204, "", AccountDeletionFailed{204}},
        // The demo account's refusal: the "detail" object first, then the body.
        {409, R"({"detail":{"error":"demo_account","message":" Not this one. "}})",
         AccountDeletionDemoRefused{u"Not this one."_s}},
        {409, R"({"error":"demo_account","message":"Flat."})", AccountDeletionDemoRefused{u"Flat."_s}},
        {409, R"({"detail":{"error":null},"error":" demo_account "})", AccountDeletionDemoRefused{demoDefault}},
        {409, R"({"detail":{"error":"demo_account","message":"   "},"message":"outer"})",
         AccountDeletionDemoRefused{demoDefault}},
        {409, R"({"detail":{"error":"demo_account","message":7}})", AccountDeletionDemoRefused{demoDefault}},
        // Any other conflict, or the word anywhere else, is a failure.
        {409, R"({"detail":{"error":"conflict"},"error":"demo_account"})", AccountDeletionFailed{409}},
        {409, R"({"detail":"demo_account"})", AccountDeletionFailed{409}},
        {409, "", AccountDeletionFailed{409}},
        {403, R"({"error":"demo_account"})", AccountDeletionFailed{403}},
        {500, R"({"detail":"down"})", AccountDeletionFailed{500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // The server is shared by all rows; without this the count below would include the
        // requests of earlier rows.
        server.clearRequests();
        server.enqueue("POST", kPath, answer(c.status, c.body));
        EXPECT_EQ(runTask(container.read(accountDeletionClientProvider)->request()), c.expected);
        const QList<RecordedRequest> sent = server.requests();
        // Fatal, because the checks after it index the first request.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.at(0).method, "POST");
        // The request carries an empty JSON object, not an empty body.
        EXPECT_EQ(sent.at(0).body, "{}");
    }
}

TEST_F(AccountDeletionClientTest, SentOnceAndNeverFails)
{
    // A fallback answers any number of requests, so a resend would also get a 503 and show up in
    // the count.
    server.setFallback([](const RecordedRequest &) { return answer(503, R"({"detail":"busy"})"); });
    const std::shared_ptr<AccountDeletionClient> client = container.read(accountDeletionClientProvider);
    EXPECT_EQ(runTask(client->request()), AccountDeletionResult(AccountDeletionFailed{503}));
    // Past every retry delay: nothing is sent again.
    clock.advance(120'000);
    // Gives a retry whose delay has just run out the chance to reach the server before the
    // requests are counted.
    ASSERT_TRUE(settleUntilQuiet());
    EXPECT_EQ(server.requests().size(), 1);

    // No answer at all: a failure without a status.
    server.close();
    // The lost connection comes back as a result value and not as an exception, so callers have
    // one path for all outcomes.
    EXPECT_EQ(runTask(client->request()), AccountDeletionResult(AccountDeletionFailed{}));
}

TEST_F(AccountDeletionClientTest, GoesAsTheSignedInUserWhileViewingAsSomeoneElse)
{
    server.enqueue("POST", kPath, answer(200, R"({"status":"scheduled"})"));
    container.read(actingAsProvider.notifier()).adopt(viewing(u"ben"_s));
    runPendingTurns();
    // Without an active view-as session the missing header below would prove nothing.
    ASSERT_TRUE(container.read(isActingProvider));
    EXPECT_EQ(runTask(container.read(accountDeletionClientProvider)->request()),
              AccountDeletionResult(AccountDeletionScheduled{}));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(server.requests().at(0).headers.contains("x-acting-as"));
}

TEST(ParseDeleteByTest, TextsOnly)
{
    // The offset is applied: 10:00 at +02:00 is 08:00 UTC.
    EXPECT_EQ(parseDeleteBy(QJsonValue(u"2027-01-05T10:00:00+02:00"_s)), utc(2027, 1, 5, 8));
    EXPECT_EQ(parseDeleteBy(QJsonValue(u"\t2027-01-05T10:00:00Z\n"_s)), utc(2027, 1, 5, 10));
    // Null, a number, an empty text, a day that doesn't exist (30 February) and an object all give
    // no date. The value is wrapped in an array for the failure text because a QJsonDocument holds
    // an array or object at its top level.
    for (const QJsonValue &v : {QJsonValue(), QJsonValue(1767225600), QJsonValue(u""_s), QJsonValue(u"2027-02-30T00:00Z"_s),
                                QJsonValue(QJsonObject{{u"at"_s, u"2027-01-05T10:00:00Z"_s}})})
        EXPECT_EQ(parseDeleteBy(v), std::nullopt) << QJsonDocument(QJsonArray{v}).toJson().constData();
}

namespace {

// The local time zone for one test.
class LocalZone {
public:
    // Changes the zone of the whole process until the destructor runs, so two of these should be
    // nested or follow one another, never overlap otherwise.
    explicit LocalZone(const char *tz)
    {
        // Copied at once, because the pointer from getenv may become invalid when the variable is
        // set below.
        if (const char *was = std::getenv("TZ"))
            m_was = QByteArray(was);
        qputenv("TZ", tz);
        // Makes the C library read TZ again; changing the variable alone may leave the old zone in
        // use.
        tzset();
    }
    ~LocalZone()
    {
        // A variable that was not set is removed again and not set to an empty text, which the C
        // library would treat as a setting of its own.
        if (m_was)
            qputenv("TZ", *m_was);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of a later test.
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    // Empty when TZ was not set at all, which is different from being set to an empty text.
    std::optional<QByteArray> m_was;
};

} // namespace

TEST(DeleteByLabelTest, TheLocalCalendarDate)
{
    {
        // Two hours ahead of UTC (POSIX writes the offset west of Greenwich).
        const LocalZone zone("UTC-2");
        // 23:00 UTC plus two hours is 01:00 on 1 January, so both day and year move on. One minute
        // short of 22:00 UTC is 23:59 local time, still 31 December.
        EXPECT_EQ(deleteByLabel(utc(2026, 12, 31, 23)), u"1 Jan 2027"_s);
        EXPECT_EQ(deleteByLabel(utc(2026, 12, 31, 21, 59)), u"31 Dec 2026"_s);
        EXPECT_EQ(accountDeletionScheduledMessage(utc(2026, 12, 31, 23)),
                  u"Your account is turned off and will be permanently deleted by 1 Jan 2027. "
                  "You'll be signed out now."_s);
    }
    {
        // Five hours behind UTC. The first zone was restored at the end of its block, so the two
        // don't overlap.
        const LocalZone zone("UTC+5");
        // 02:00 UTC minus five hours is 21:00 the day before, and 2027 is not a leap year, hence
        // 28 February. The September case shows that a one-digit day gets no leading zero.
        EXPECT_EQ(deleteByLabel(utc(2027, 3, 1, 2)), u"28 Feb 2027"_s);
        EXPECT_EQ(deleteByLabel(utc(2027, 9, 9, 12)), u"9 Sep 2027"_s);
    }
    // Without a date from the backend the sentence falls back to a period, so no local zone is
    // needed here.
    EXPECT_EQ(accountDeletionScheduledMessage(std::nullopt),
              u"Your account is turned off and will be permanently deleted within 14 days. "
              "You'll be signed out now."_s);
}

TEST(AccountDeletionFactsTest, TheAccountWordsAndTheDemoParagraph)
{
    const QStringList own = accountDeletionFacts(u"ana@example.com"_s, false);
    ASSERT_EQ(own.size(), 4);
    EXPECT_EQ(own.at(0), u"Deleting turns your account (ana@example.com) off at once and signs you out on every device."_s);
    // An empty address drops the parentheses too, leaving no "()" or double space.
    EXPECT_EQ(accountDeletionFacts(QString(), false).at(0),
              u"Deleting turns your account off at once and signs you out on every device."_s);
    const QStringList demo = accountDeletionFacts(QString(), true);
    ASSERT_EQ(demo.size(), 5);
    EXPECT_TRUE(demo.at(0).startsWith(u"This is the shared demo account, so it can't be deleted \u2014 "_s));
    // The demo paragraph is put in front, and the four ordinary facts follow it unchanged.
    EXPECT_EQ(demo.mid(1), accountDeletionFacts(QString(), false));
}

namespace {

// The flow over the real session (signed in as ana), the real cache database
// and the real outbox in the session's preference store.
class AccountDeletionFlowTest : public ::testing::Test {
protected:
    AccountDeletionFlowTest()
    {
        EXPECT_TRUE(listening);
        run.startSignedIn(3600);
        // One cached dashboard and query, and one report waiting to be sent.
        database = run.container->read(korvoDatabaseProvider);
        // The listener does nothing; the subscription keeps the provider in use, so that the flow
        // and the test work on the same database object.
        keepDatabase = run.container->listen(korvoDatabaseProvider, [](const auto &) {});
        await(database->upsertDashboard(u"site-a"_s, run.clock.nowUtc(), u"{}"_s, u"dash-1"_s));
        await(database->upsertQuery(u"query-1"_s, run.clock.nowUtc(), u"[]"_s));
        // A store of the test's own over the session's preferences. It sees what the flow removes
        // because both work on the same stored data.
        outbox = std::make_shared<PrefsReportOutboxStore>(run.preferences);
        OutboxEntry entry;
        entry.reportId = u"r1"_s;
        entry.payload = u"{}"_s;
        entry.createdAt = run.clock.nowUtc();
        entry.composerSub = u"sub-ana"_s;
        await(Future<void>::fromTask(outbox->enqueue(entry)));
    }
    // Order matters. The subscription is dropped while the container still exists, then held
    // answers are let go, so a test that stopped early leaves no request waiting when the members
    // are destroyed.
    ~AccountDeletionFlowTest() override
    {
        keepDatabase = Subscription();
        server.setHoldAnswers(false);
        server.releaseHeld();
        settleUntilQuiet();
    }

    // Called while `run` is being initialized, so `http` and `dir`, which it reads, must be
    // declared above `run`.
    std::vector<Override> extra()
    {
        return {overrideWithValue(tolvanHttpProvider, http),
                overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
                reportOutboxClearOverride()};
    }
    // Runs the event loop until the future settles, so a coroutine can be tested from plain code.
    // The branch is chosen at compile time because a Future<void> has no value to hand back.
    template<typename T>
    T await(Future<T> future)
    {
        EXPECT_TRUE(spinUntil([&] { return future.isSettled(); }));
        if constexpr (!std::is_void_v<T>)
            return future.value();
        else
            (void)future.value();
    }
    void finish(AccountDeletionFlow &flow) { await(Future<void>::fromTask(flow.finish())); }
    // True once both the dashboard and the query are gone, so it is false while either one
    // remains.
    [[nodiscard]] bool cacheEmpty()
    {
        return !await(database->hasDashboardsOf(u"site-a"_s)) && !await(database->query(u"query-1"_s));
    }
    [[nodiscard]] bool outboxEmpty() { return await(Future<QList<OutboxEntry>>::fromTask(outbox->pending(20))).isEmpty(); }
    // asAuthenticated gives null for any state other than signed in.
    [[nodiscard]] bool signedIn() { return asAuthenticated(run.state()) != nullptr; }

    QTemporaryDir dir;
    FakeHttpServer server;
    const bool listening = server.listen();
    // No interceptors and real timers: these tests are about the order of the steps, not about
    // retries or headers.
    std::shared_ptr<HttpClient> http =
        HttpClient::create(server.baseUrl().toString(), {5000, 5000, 5000}, {}, defaultTimerFactory());
    // Has to come after the members used by extra() and before the database and outbox, which the
    // constructor fills from it.
    SessionFixture run{std::make_shared<MemorySecureStore>(), std::make_shared<UnavailablePasskeyBridge>(), extra()};
    std::shared_ptr<KorvoDatabase> database;
    Subscription keepDatabase;
    std::shared_ptr<PrefsReportOutboxStore> outbox;
};

} // namespace

TEST_F(AccountDeletionFlowTest, AScheduledDeletionWipesTheDeviceThenSignsOut)
{
    server.enqueue("POST", kPath, answer(200, R"({"status":"scheduled","deleteBy":"2027-01-05T10:00:00Z"})"));
    AccountDeletionFlow flow(*run.container);
    EXPECT_EQ(flow.email(), u"ana@example.com"_s);
    EXPECT_FALSE(flow.demo());
    ASSERT_FALSE(cacheEmpty());
    ASSERT_FALSE(outboxEmpty());
    // Shows that the outbox really has a file of its own apart from the preferences; otherwise its
    // absence at the end would mean nothing.
    ASSERT_TRUE(QFile::exists(run.preferences->apartPath(PrefsReportOutboxStore::key())));

    // send() only brings the answer. The wipe and the sign-out wait for finish(), which is called
    // when the sheet closes.
    EXPECT_EQ(await(flow.send()), AccountDeletionResult(AccountDeletionScheduled{utc(2027, 1, 5, 10)}));
    EXPECT_TRUE(signedIn()) << "nothing happens while the sheet is open";
    EXPECT_FALSE(cacheEmpty());

    finish(flow);
    EXPECT_TRUE(cacheEmpty());
    EXPECT_TRUE(outboxEmpty());
    // Both places are checked, the preference key and the separate file, since removing one
    // doesn't imply the other.
    EXPECT_FALSE(run.preferences->contains(PrefsReportOutboxStore::key()));
    EXPECT_FALSE(QFile::exists(run.preferences->apartPath(PrefsReportOutboxStore::key())))
        << "the outbox's file is gone from the disk";
    EXPECT_FALSE(signedIn());
    EXPECT_FALSE(run.stored()) << "the tokens are gone";
}

TEST_F(AccountDeletionFlowTest, DismissedWhileTheRequestRunsStillWipesAndSignsOut)
{
    // The server takes the request but keeps the answer back, which holds the flow in the state
    // between send() and finish().
    server.setHoldAnswers(true);
    server.enqueue("POST", kPath, answer(200, R"({"status":"scheduled"})"));
    AccountDeletionFlow flow(*run.container);
    const Future<AccountDeletionResult> sent = flow.send();
    // Makes sure the request has arrived, so that finish() below meets one that is truly under
    // way.
    ASSERT_TRUE(server.waitForRequests(1));

    // The sheet is gone; the flow waits for the answer.
    const Future<void> finished = Future<void>::fromTask(flow.finish());
    // Lets everything that can run do so. A finish() that didn't wait for the answer would have
    // settled, wiped and signed out by now.
    ASSERT_TRUE(settleUntilQuiet());
    EXPECT_FALSE(finished.isSettled());
    EXPECT_TRUE(signedIn());
    EXPECT_FALSE(cacheEmpty());

    // The answer now arrives as scheduled, and the finish() already waiting carries on with the
    // wipe and the sign-out.
    server.releaseHeld();
    await(finished);
    EXPECT_TRUE(cacheEmpty());
    EXPECT_TRUE(outboxEmpty());
    EXPECT_FALSE(signedIn());
}

TEST_F(AccountDeletionFlowTest, AFailureOrARetriedFailureThatIsClosedWipesNothing)
{
    // Answers are served in the order they are queued: the first send() gets the scheduled one,
    // the second the 503.
    server.enqueue("POST", kPath, answer(200, R"({"status":"scheduled"})"));
    server.enqueue("POST", kPath, answer(503, R"({"detail":"busy"})"));
    AccountDeletionFlow flow(*run.container);
    // A scheduled answer followed by "Try again" that failed: the latest counts.
    (void)await(flow.send());
    EXPECT_EQ(await(flow.send()), AccountDeletionResult(AccountDeletionFailed{503}));
    // finish() acts on the 503, the last result, and not on the earlier scheduled answer, so the
    // data and the session stay.
    finish(flow);
    EXPECT_FALSE(cacheEmpty());
    EXPECT_FALSE(outboxEmpty());
    EXPECT_TRUE(signedIn());

    // Closed before anything was sent: nothing happens either.
    AccountDeletionFlow untouched(*run.container);
    // With no send() there is no answer to wait for, so finish() completes by itself.
    finish(untouched);
    EXPECT_FALSE(untouched.requested());
    EXPECT_TRUE(signedIn());
}

TEST_F(AccountDeletionFlowTest, TheDemoAccountIsRefusedWithoutARequest)
{
    run.container->read(demoSessionProvider.notifier()).set(true);
    AccountDeletionFlow flow(*run.container);
    EXPECT_TRUE(flow.demo());
    // The flow makes this answer itself, with the same default sentence the client uses for a
    // refusal without a message.
    EXPECT_EQ(await(flow.send()),
              AccountDeletionResult(AccountDeletionDemoRefused{u"The shared demo account can't be deleted."_s}));
    finish(flow);
    // Leaves time for a stray request to reach the server before the list is checked for being
    // empty.
    ASSERT_TRUE(settleUntilQuiet());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(cacheEmpty());
    EXPECT_TRUE(signedIn());
}

// A wipe step that fails does not stop the next one, and the wipe never fails.
TEST(WipeLocalAccountDataTest, EachStepsFailureIsReportedAndTheNextRuns)
{
    RecordingReporter reporter;
    int cleared = 0;
    const ReportOutboxClear clear = [&cleared]() -> QCoro::Task<> {
        ++cleared;
        co_return;
    };
    // The co_return is never reached, but it makes the lambda a coroutine. The exception is
    // therefore kept in the task and thrown when the task is awaited, not when the function is
    // called.
    const ReportOutboxClear failing = []() -> QCoro::Task<> {
        throw std::runtime_error("disk full");
        co_return;
    };
    QTemporaryDir dir;
    auto clock = std::make_shared<VirtualClock>();
    auto database = std::make_shared<KorvoDatabase>(dir.filePath(u"c.sqlite"_s), clock);
    const Future<void> closed = database->close(); // every later statement fails
    ASSERT_TRUE(spinUntil([&] { return closed.isSettled(); }));

    runTask(wipeLocalAccountData(database, clear));
    EXPECT_EQ(cleared, 1) << "the outbox is removed although the database failed";
    // A null database is accepted, and the wipe still goes on to the outbox step, whose failure is
    // reported and not thrown.
    runTask(wipeLocalAccountData(nullptr, failing));
    // Counts both calls together, since the reporter is not reset between them. Each report has
    // the same context, whichever step failed.
    EXPECT_EQ(reporter.contexts(), QStringList(3, u"account wipe"_s));
}
