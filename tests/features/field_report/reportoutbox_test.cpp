// The report client and the outbox drainer against a fake backend on
// loopback: which refusals are final, the back-off on the virtual clock,
// reports held for the user who wrote them, one drain at a time, unreadable
// rows, a restart; and the sync that starts drains; and a report captured on
// a dashboard page, filed while the backend is down, reaching it after a
// restart.
#include "reportcapturerig.h"

#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/config/preferencestore.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/clockprovider.h"
#include "core/log/applog.h"
#include "core/log/logprovider.h"
#include "core/network/retryinterceptor.h"
#include "domain/session/actingas.h"
#include "domain/session/sessionstate.h"
#include "features/field_report/state/reportoutboxsync.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "http/taskfailure.h"
#include "settle/settle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::always;
using korvo::testing::answer;
using korvo::testing::failureOf;
using korvo::testing::runTask;

namespace {

// The task number comes as text and `duplicate` as a number, to pin how loosely each is read.
const QByteArray kReceipt = R"({"reportId":"r1","taskNumber":"42","humanId":"FR-42","slackPosted":true,"duplicate":1})";

// The minute moves the capture time alone, which gives several reports in one test an order. The
// picture begins with a byte that is not valid UTF-8, so it has to be encoded to travel in JSON.
FieldReport report(const QString &id, int minute = 0)
{
    FieldReport r;
    r.reportId = id;
    r.message = u"pump 3 reads zero"_s;
    r.capturedAt = QDateTime(QDate(2024, 6, 12), QTime(9, minute), Qt::UTC);
    r.screenshotPng = QByteArray("\x89PNG picture", 12);
    return r;
}

// The backend's client while the network is up, or one whose every
// connection is refused.
class SwitchedClient final : public TolvanReportClient {
public:
    // The base class gets no HTTP client, because both calls are passed on to one of the two
    // clients held here.
    SwitchedClient(std::shared_ptr<TolvanReportClient> live, std::shared_ptr<TolvanReportClient> dead,
                   std::shared_ptr<bool> offline)
        : TolvanReportClient(nullptr)
        , m_live(std::move(live))
        , m_dead(std::move(dead))
        , m_offline(std::move(offline))
    {
    }
    QCoro::Task<ReportReceipt> submit(FieldReport report) override
    {
        // The flag is shared with the fixture and read at each call, so a test can cut the network
        // between two sends without building a new client.
        return (*m_offline ? m_dead : m_live)->submit(std::move(report));
    }
    QCoro::Task<QList<ReportStatus>> listMine() override { return (*m_offline ? m_dead : m_live)->listMine(); }

private:
    std::shared_ptr<TolvanReportClient> m_live;
    std::shared_ptr<TolvanReportClient> m_dead;
    std::shared_ptr<bool> m_offline;
};

// Joins the real client, store and drainer to a fake server, leaving the time, the user and the
// answers to the test. The drainer gets identity and time as functions, so a change to `identity`
// or `clock` counts from its next look, without a new drainer.
class ReportOutbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        setAnswer(200, kReceipt);
        // The retry interceptor is in the chain, so a single recorded request shows that a report
        // is not sent again by it.
        http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000},
                                  {std::make_shared<RetryInterceptor>(*clock)}, *clock);
        live = std::make_shared<TolvanReportClient>(http);
        // A port nobody listens on: every connection is refused.
        FakeHttpServer gone;
        ASSERT_TRUE(gone.listen());
        const QString nowhere = gone.baseUrl().toString();
        gone.close();
        dead = std::make_shared<TolvanReportClient>(
            HttpClient::create(nowhere, {15'000, 15'000, 30'000}, {std::make_shared<RetryInterceptor>(*clock)}, *clock));
        client = std::make_shared<SwitchedClient>(live, dead, offline);
        open();
    }
    void TearDown() override { korvo::testing::settleUntilQuiet(); }

    // A store and drainer over the preference file, as after a start.
    void open()
    {
        // The old drainer and store go before the file is opened again. Back-off times live in the
        // drainer and are lost here, while the rows and their attempt counts stay in the file.
        drainer.reset();
        store.reset();
        prefs = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
        store = std::make_shared<PrefsReportOutboxStore>(prefs);
        drainer = std::make_shared<ReportOutboxDrainer>(
            store, client, log, [this] { return identity; }, [this] { return clock->nowUtc(); });
    }
    // What the backend answers a filed report.
    void setAnswer(int status, const QByteArray &body = {})
    {
        // Holds for all later posts until the next call replaces it.
        server.on("POST", u"/me/reports"_s, always(status, body));
    }
    [[nodiscard]] int sends() const
    {
        // The method is checked too, as listMine() uses the same path with GET.
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == "POST" && r.path == u"/me/reports"_s ? 1 : 0;
        return n;
    }
    QList<OutboxEntry> waiting() { return runTask(store->pending(20)); }
    [[nodiscard]] QStringList logLines() const
    {
        QStringList out;
        for (const LogRecord &record : log->history())
            out.append(record.message);
        return out;
    }

    QTemporaryDir dir;
    FakeHttpServer server;
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>(
        QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC));
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<TolvanReportClient> live;
    std::shared_ptr<TolvanReportClient> dead;
    // Shared with the client, so writing through the pointer switches the network for the drainer
    // in use.
    std::shared_ptr<bool> offline = std::make_shared<bool>(false); // no connection to the backend
    std::shared_ptr<TolvanReportClient> client;
    std::shared_ptr<AppLog> log = buildUntrackedAppLog();
    // Who is signed in, as the drainer sees it; unset means nobody.
    std::optional<QString> identity = u"user-a"_s;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<PrefsReportOutboxStore> store;
    std::shared_ptr<ReportOutboxDrainer> drainer;
};

// An outbox whose every write fails.
class BrokenStore final : public ReportOutboxStore {
public:
    // The co_return after the throw is never reached, but it makes the function a coroutine, so
    // the error comes out where the task is awaited and not at the call.
    QCoro::Task<> enqueue(OutboxEntry) override { throw PreferenceStoreError("disk full"); co_return; }
    // Nothing is ever waiting, so a report can only be sent by the file() call that was given it.
    QCoro::Task<QList<OutboxEntry>> pending(int) override { co_return QList<OutboxEntry>{}; }
    QCoro::Task<> recordAttempt(QString, QString) override { throw PreferenceStoreError("disk full"); co_return; }
    QCoro::Task<> remove(QString) override { throw PreferenceStoreError("disk full"); co_return; }
    QCoro::Task<> clear() override { co_return; }
};

} // namespace

TEST_F(ReportOutbox, TheClientSendsTheReportOnceAndReadsItsAnswers)
{
    const ReportReceipt receipt = runTask(live->submit(report(u"r1"_s)));
    // The text "42" is read as the number 42, while a `duplicate` of 1 is not a JSON true and
    // counts as false.
    EXPECT_EQ(receipt, (ReportReceipt{u"r1"_s, 42, u"FR-42"_s, true, false}));
    ASSERT_EQ(sends(), 1);
    const RecordedRequest sent = server.requests().first();
    // The body is the report's own JSON, byte for byte.
    EXPECT_EQ(sent.body, report(u"r1"_s).toJson());
    EXPECT_EQ(sent.headers.value("content-type"), "application/json");

    // Loose values and what they become: 41.5 rounds to 42, "x" gives no number, 10:00 at +02:00
    // is 08:00 UTC, an unknown category turns into `other`, an empty humanId counts as missing,
    // and a missing createdAt becomes the epoch.
    server.on("GET", u"/me/reports"_s, always(200, R"([
        {"reportId":"a","taskNumber":41.5,"category":"wont_load","createdAt":"2024-06-12T10:00:00+02:00","statusCategory":"done"},
        {"reportId":"b","taskNumber":"x","category":"nonsense","humanId":""}])"));
    const QList<ReportStatus> mine = runTask(live->listMine());
    EXPECT_EQ(server.requests().last().query.queryItemValue(u"limit"_s), u"20"_s);
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0].taskNumber, 42);
    EXPECT_EQ(mine[0].category, ReportCategory::wontLoad);
    EXPECT_EQ(mine[0].createdAt, QDateTime(QDate(2024, 6, 12), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(mine[0].statusCategory, u"done"_s);
    EXPECT_FALSE(mine[1].taskNumber);
    EXPECT_FALSE(mine[1].humanId);
    EXPECT_EQ(mine[1].category, ReportCategory::other);
    EXPECT_EQ(mine[1].createdAt, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));

    // A null answer is read as an empty list and not as an error.
    server.on("GET", u"/me/reports"_s, always(200, "null"));
    EXPECT_TRUE(runTask(live->listMine()).isEmpty());
    // One element that is not an object fails the whole answer; the list is not shortened in
    // silence.
    server.on("GET", u"/me/reports"_s, always(200, R"([{"reportId":"a"}, 3])"));
    EXPECT_TRUE(failureOf<FormatError>(live->listMine()));
    // An empty answer to a filed report is an empty receipt.
    setAnswer(201);
    EXPECT_EQ(runTask(live->submit(report(u"r2"_s))), ReportReceipt());
}

TEST_F(ReportOutbox, WhichRefusalsAreFinal)
{
    // Among these rows 400 and 403 are final, while 401, 408, 429 and the plain server errors
    // leave room for a later try. A JSON true under "terminal" makes even a 500 final, but the
    // text "true" in the 503 row does not. A "detail" that is plain text becomes the message; the
    // nested one in the 429 row is passed over for the general text.
    const struct {
        int status;
        const char *body;
        bool terminal;
        const char *text;
    } table[] = {
        {403, R"({"code":"x"})", true, "ReportSubmitFailure(403, terminal: true, Forbidden)"},
        {400, R"({"detail":"bad report"})", true, "ReportSubmitFailure(400, terminal: true, bad report)"},
        {401, "{}", false, "ReportSubmitFailure(401, terminal: false, Unauthorized)"},
        {408, "{}", false, "ReportSubmitFailure(408, terminal: false, API error: 408)"},
        {429, R"({"detail":{"detail":"slow down"}})", false, "ReportSubmitFailure(429, terminal: false, API error: 429)"},
        {500, "{}", false, "ReportSubmitFailure(500, terminal: false, API error: 500)"},
        {500, R"({"terminal":true,"detail":"never"})", true, "ReportSubmitFailure(500, terminal: true, never)"},
        {503, R"({"terminal":"true"})", false, "ReportSubmitFailure(503, terminal: false, API error: 503)"},
    };
    for (const auto &row : table) {
        setAnswer(row.status, row.body);
        // Cleared for each row, so that sends() counts this row's requests alone.
        server.clearRequests();
        const std::optional<ReportSubmitFailure> failure = failureOf<ReportSubmitFailure>(live->submit(report(u"r"_s)));
        // Fatal, because the failure is dereferenced in the lines that follow.
        ASSERT_TRUE(failure) << row.status;
        EXPECT_EQ(failure->terminal(), row.terminal) << row.status << row.body;
        EXPECT_EQ(failure->toString(), QString::fromUtf8(row.text));
        EXPECT_EQ(sends(), 1) << "sent once, never retried: " << row.status;
    }
    // With no server there is no status to judge by: the code prints as null and the failure is
    // not final, so an outbox would keep the report.
    server.close();
    const std::optional<ReportSubmitFailure> noAnswer = failureOf<ReportSubmitFailure>(live->submit(report(u"r"_s)));
    ASSERT_TRUE(noAnswer);
    EXPECT_FALSE(noAnswer->terminal());
    EXPECT_FALSE(noAnswer->statusCode());
    EXPECT_EQ(noAnswer->toString(), u"ReportSubmitFailure(null, terminal: false, No network connection)"_s);
}

TEST_F(ReportOutbox, FilingTellsAcceptedQueuedAndRefusedApart)
{
    // Accepted: the receipt, and nothing left waiting.
    FileOutcome outcome = runTask(drainer->file(report(u"r1"_s)));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::accepted);
    EXPECT_EQ(outcome.receipt->humanId, u"FR-42"_s);
    EXPECT_TRUE(waiting().isEmpty());

    // Refused for good: told apart, not kept, logged once.
    server.on("POST", u"/me/reports"_s, always(422, R"({"terminal":true,"detail":"Report too large"})"));
    outcome = runTask(drainer->file(report(u"r2"_s)));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::refused);
    // Status and detail are handed on from the answer, so the caller can tell the user why the
    // report was turned down.
    EXPECT_EQ(outcome.status, 422);
    EXPECT_EQ(outcome.detail, u"Report too large"_s);
    EXPECT_TRUE(waiting().isEmpty());
    EXPECT_TRUE(logLines().contains(u"[field-report] r2 rejected terminally (422): Report too large"_s));

    // No connection: saved, one failed attempt, held back 5 s.
    *offline = true;
    outcome = runTask(drainer->file(report(u"r3"_s)));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::queued);
    QList<OutboxEntry> left = waiting();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].attempts, 1);
    EXPECT_EQ(left[0].composerSub, u"user-a"_s);
    // The picture has to match what was filed, not merely be present, since a later send is made
    // from this row.
    EXPECT_EQ(left[0].screenshot, report(u"r3"_s).screenshotPng);
    EXPECT_EQ(left[0].lastError, u"ReportSubmitFailure(null, terminal: false, No network connection)"_s);
    // Counted from the virtual clock, which has not moved since the failed send, so the time is
    // exact.
    EXPECT_EQ(drainer->nextAttemptAt(u"r3"_s), clock->nowUtc().addSecs(5));
    *offline = false;
    setAnswer(200, kReceipt);
    open();
    // The three counts are reports sent, reports that failed or were dropped, and reports held
    // back.
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{1, 0, 0})); // a new drainer tries at once
    EXPECT_TRUE(waiting().isEmpty());
}

TEST_F(ReportOutbox, FilingWithoutAWorkingOutbox)
{
    // file() saves a report before it sends it; with this store the saving throws, which leaves
    // the direct send as the only way out.
    auto broken = std::make_shared<BrokenStore>();
    auto direct = std::make_shared<ReportOutboxDrainer>(broken, client, log, [this] { return identity; },
                                                        [this] { return clock->nowUtc(); });
    // The send goes through, so a full disk alone does not stop a report.
    EXPECT_EQ(runTask(direct->file(report(u"r1"_s))).kind, FileOutcome::Kind::accepted);
    EXPECT_TRUE(logLines().contains(u"[field-report] could not queue — sending anyway"_s));
    // Now neither way works. A 503 is not final, but there is no row to try again from, so file()
    // has to throw and must not answer that the report is queued.
    setAnswer(503);
    EXPECT_TRUE(failureOf<ReportNotQueued>(direct->file(report(u"r2"_s))));
    EXPECT_EQ(ReportNotQueued::text(), u"the report could not be sent or saved"_s);
}

TEST_F(ReportOutbox, BacksOffOnTheVirtualClock)
{
    setAnswer(500);
    EXPECT_EQ(runTask(drainer->file(report(u"r1"_s))).kind, FileOutcome::Kind::queued);
    // Seconds to wait after the first, second and later failures; from the fifth on the wait stays
    // at 1800. Filing makes the first failure, so the loop begins with 5 seconds already running.
    const qint64 waits[] = {5, 15, 60, 300, 1800, 1800};
    for (int failures = 1; failures <= 6; ++failures) {
        const qint64 wait = waits[failures - 1];
        EXPECT_EQ(drainer->nextAttemptAt(u"r1"_s), clock->nowUtc().addSecs(wait)) << failures;
        // One second short: the drain counts the report as held back and sends nothing.
        clock->advance((wait - 1) * 1000);
        const int before = sends();
        EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{0, 0, 1})) << failures;
        EXPECT_EQ(sends(), before);
        // The last second makes the report due, so reaching the time is enough. This drain fails
        // as well and starts the next wait: after the second failure the next attempt is 15
        // seconds from now.
        clock->advance(1000);
        EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{0, 1, 0})) << failures;
        EXPECT_EQ(sends(), before + 1);
        // The stored count runs one ahead of the loop: filing made it 1, so the first round leaves
        // it at 2.
        EXPECT_EQ(waiting().first().attempts, failures + 1);
    }
    // A count far beyond the list still gives the longest wait.
    EXPECT_EQ(ReportOutboxDrainer::backoffSeconds(40), 1800);
}

TEST_F(ReportOutbox, AReportWaitsForTheUserWhoWroteIt)
{
    *offline = true;
    EXPECT_EQ(runTask(drainer->file(report(u"from-a"_s))).kind, FileOutcome::Kind::queued);
    // Filed with nobody signed in, the second report gets no author and may later go out under any
    // user.
    identity.reset();
    EXPECT_EQ(runTask(drainer->file(report(u"anyone"_s, 1))).kind, FileOutcome::Kind::queued);
    *offline = false;
    // Longer than the 5 second back-off of both reports, so from here on the identity alone
    // decides what is held.
    clock->advance(10'000);

    identity = u"user-b"_s;
    // User B sends the report without an author, and user A's is held back.
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{1, 0, 1}));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object().value(u"reportId"_s).toString(),
              u"anyone"_s);
    identity.reset();
    // With nobody signed in, a report that has an author still waits.
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{0, 0, 1}));
    identity = u"user-a"_s;
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{1, 0, 0}));
    // One request per report: the attempts made offline went to the refused address and never
    // reached this server.
    EXPECT_EQ(sends(), 2);
    EXPECT_TRUE(waiting().isEmpty());
}

TEST_F(ReportOutbox, OneDrainAtATimeSendsEachReportOnce)
{
    *offline = true;
    for (int i = 0; i < 3; ++i)
        runTask(drainer->file(report(u"r%1"_s.arg(i), i)));
    *offline = false;
    // Exactly the first back-off, so all three reports are due.
    clock->advance(5000);
    // Holding the answers keeps the first drain in the middle of a send, so the second call is
    // sure to find it running.
    server.setHoldAnswers(true);
    Future<DrainCounts> first = Future<DrainCounts>::fromTask(drainer->drain());
    // Comes back with all counts at zero and does not send the same reports a second time.
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{}));
    korvo::testing::waitUntil([&] { return server.heldCount() == 1; }, u"the first send"_s);
    // Each release ends one send and lets the next one start. The wait also accepts a finished
    // drain, since after the third report no further request will be held.
    while (!first.isSettled()) {
        server.releaseHeld();
        korvo::testing::waitUntil([&] { return first.isSettled() || server.heldCount() == 1; }, u"the next send"_s);
    }
    EXPECT_EQ(first.value(), (DrainCounts{3, 0, 0}));
    EXPECT_EQ(sends(), 3);
    server.setHoldAnswers(false);
    // The drain that has ended does not block a later one; the later one simply finds an empty
    // outbox.
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{}));
    EXPECT_EQ(sends(), 3);
}

TEST_F(ReportOutbox, AnUnreadableRowIsDroppedAndTheRestStillGo)
{
    // A sound row around a payload that is no JSON: the store can read it, and the fault shows
    // only when the drainer turns the payload back into a report.
    OutboxEntry bad;
    bad.reportId = u"bad"_s;
    bad.payload = u"{not json"_s;
    bad.createdAt = QDateTime(QDate(2024, 6, 12), QTime(8, 0), Qt::UTC);
    bad.composerSub = u"user-a"_s;
    runTask(store->enqueue(bad));
    // Put in around the store. Its text "many" makes the row unreadable to the store itself, so no
    // count shows it, and it vanishes at the next write, when `good` is enqueued.
    QStringList rows = prefs->getStringList(PrefsReportOutboxStore::key()).value();
    rows.prepend(uR"({"reportId":"odd","payload":"{}","createdAt":"2024-06-12T07:00:00Z","attempts":"many"})"_s);
    prefs->setStringList(PrefsReportOutboxStore::key(), rows);
    *offline = true;
    runTask(drainer->file(report(u"good"_s)));
    *offline = false;
    open(); // a restart: the back-off is forgotten, the attempts kept

    // `good` is sent and `bad` is dropped. The dropped row counts in the second place but does not
    // stop the drain.
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{1, 1, 0}));
    EXPECT_EQ(logLines().count(u"[field-report] dropping an unreadable outbox row bad"_s), 1);
    EXPECT_TRUE(waiting().isEmpty());
    // The raw rows are checked as well, because waiting() would hide an unreadable one.
    EXPECT_TRUE(prefs->getStringList(PrefsReportOutboxStore::key()).value().isEmpty());
}

namespace {

// The real session as the sync sees it, changed by the test.
class TestSession : public Notifier<AsyncValue<AuthState>> {
public:
    // Starts signed out, so the sync first runs with no user to send for.
    AsyncValue<AuthState> build() override { return AsyncValue<AuthState>::data(Unauthenticated{}); }
    void become(AuthState next) { setState(AsyncValue<AuthState>::data(std::move(next))); }
};
// Stands behind the override of sessionStateProvider below, so that become() reaches the sync as a
// change of the session.
const NotifierProvider<TestSession> testSessionProvider(u"testSessionProvider"_s, KeepAlive);

// The sub is what a report's stored author is compared with: "user-a" has to match the identity
// under which the fixture filed the report.
Authenticated signedIn(const QString &sub)
{
    Authenticated session;
    session.sub = sub;
    session.email = sub + u"@example.com"_s;
    return session;
}

} // namespace

// Filed while offline, the app restarted, signed in as another user, then
// as its author under a view-as session, then back online: sent once, by its
// author, after the view-as session.
TEST_F(ReportOutbox, AReportFiledOfflineIsSentOnceAfterARestart)
{
    *offline = true;
    EXPECT_EQ(runTask(drainer->file(report(u"offline"_s))).kind, FileOutcome::Kind::queued);
    // All that uses the preference file is released before it is opened again below, as at a real
    // restart.
    drainer.reset();
    store.reset();
    prefs.reset();
    *offline = false;

    // Filled with the emitter when the online provider is built, so that the test can report the
    // network back later. It is empty until then, so the provider has to be listened to before the
    // pointer is used.
    auto emitter = std::make_shared<std::optional<Emitter<bool>>>();
    auto reopened = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    // From here the drainer is built by the container's own providers. The fixture's `identity`
    // plays no part any more; the sender is taken from the session.
    ProviderContainer container({
        overrideClock(clock),
        overrideWithValue(preferencesProvider, reopened),
        overrideWithValue(tolvanReportClientProvider, client),
        overrideWithValue(logProvider, log),
        overrideWith(onlineStatusProvider, [emitter](Ref &, Emitter<bool> e) {
            *emitter = e;
            // The status says offline although the client's connection already works, so the send
            // further down is set off by the session and not by the network coming back.
            e.add(false);
        }),
        overrideWith(sessionStateProvider, [](Ref &ref) { return ref.watch(testSessionProvider); }),
    });
    Subscription online = container.listen(onlineStatusProvider, [](const AsyncValue<bool> &) {});
    // The shell shows the sync while the session is still being restored.
    Subscription sync = container.listen(reportOutboxSyncProvider, [](const std::monostate &) {});
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(sends(), 0); // nobody signed in: user A's report waits
    // Signed in, but not the author: the report has to be held back.
    container.read(testSessionProvider.notifier()).become(signedIn(u"user-b"_s));
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(sends(), 0);
    // Viewing as someone else: nothing goes out as the viewed user.
    ActingAs viewed;
    viewed.username = u"op1"_s;
    // Set before user A signs in. The other way round there would be a moment with the author
    // signed in and no view-as session, in which the report could go out too early.
    container.read(actingAsProvider.notifier()).adopt(viewed);
    container.read(testSessionProvider.notifier()).become(signedIn(u"user-a"_s));
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(sends(), 0);
    // The end of the view-as session sets off the send by itself, without a new sign-in.
    container.read(actingAsProvider.notifier()).expire();
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(sends(), 1);
    (*emitter)->add(true);
    korvo::testing::settleUntilQuiet();
    // The return of the network finds no row left, so the count stays at one.
    EXPECT_EQ(sends(), 1);
    // A second store on the same preferences, to look at the outbox without going through the
    // container.
    PrefsReportOutboxStore check(reopened);
    EXPECT_TRUE(runTask(check.pending(20)).isEmpty());
    sync = {};
    online = {};
    EXPECT_TRUE(container.exists(reportOutboxSyncProvider)) << "kept for the run once watched";
    // Disposed of and settled within the test, so that work still under way ends while the objects
    // it uses exist.
    container.dispose();
    korvo::testing::settleUntilQuiet();
}

// A report captured on a dashboard page with traced panels and a picture,
// filed while the backend cannot be reached, the app restarted, the backend
// back: it arrives once, panels and picture intact, its log's secrets masked.
TEST_F(ReportOutbox, ACapturedDashboardReportFiledWhileTheBackendIsDownArrivesOnceAfterARestart)
{
    // Has its own clock and log, apart from the fixture's; only the finished report passes from
    // one to the other.
    korvo::test::ReportCaptureRig page;
    page.setUp();
    LogRecord leaky;
    leaky.level = LogLevel::Info;
    leaky.title = u"http-request"_s;
    // Two kinds of secret: one as a query value and one after the word Bearer. Logged last before
    // the capture, so this line ends the report's log tail.
    leaky.message = u"GET https://h.example/grafana/north/api/ds/query?token=s3cret&from=now-6h "
                    u"retried with Bearer opaque-credential-77"_s;
    page.log->add(leaky);
    page.container->read(routeTrailProvider)->record(u"/dashboards/d/pumps?var-line=L1"_s);
    // Held until the capture is done, so that the loaded dashboard stays at hand for it.
    auto held = page.container->listen(dashboardProvider(SiteDashboardKey{u"north"_s, u"pumps"_s}),
                                       [](const AsyncValue<CachedData<Dashboard>> &) {});
    ASSERT_TRUE(korvo::testing::waitUntil(
        [&] { return page.container->read(dashboardProvider(SiteDashboardKey{u"north"_s, u"pumps"_s})).hasValue(); },
        u"the pumps dashboard"_s));
    // North's ids start at 1, so 2 is the row. Panel 4 is given no trace and has to arrive as a
    // placeholder.
    for (const auto &[id, title, points] : {std::tuple{1, u"Flow"_s, 12}, std::tuple{3, u"Pressure"_s, 30}}) {
        PanelTrace trace;
        trace.siteSlug = u"north"_s;
        trace.dashboardUid = u"pumps"_s;
        trace.panelId = id;
        trace.title = title;
        trace.state = ReportPanelState::ok;
        trace.pointCount = points;
        page.container->read(panelTraceStoreProvider)->record(trace);
    }
    // The length is given because the NUL byte would end a C string: 8 bytes of signature, NUL, FF
    // and 13 characters of text make 23. A step that treated the picture as text would damage it.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\xff wall picture", 23);
    const FieldReport captured = page.captured(picture, 3);
    // Let go before tearDown() disposes of the container that the listener belongs to.
    held = {};
    page.tearDown();
    ASSERT_EQ(captured.screenshotPng, picture);

    *offline = true;
    EXPECT_EQ(runTask(drainer->file(captured)).kind, FileOutcome::Kind::queued);
    EXPECT_EQ(sends(), 0);
    *offline = false;
    open(); // the restart

    // The clock has not moved since the failed send, but the back-off went with the old drainer,
    // so the report is due at once.
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{1, 0, 0}));
    EXPECT_EQ(runTask(drainer->drain()), (DrainCounts{}));
    ASSERT_EQ(sends(), 1);
    EXPECT_TRUE(waiting().isEmpty());

    // Taken from what the server received, so the checks cover the whole way through the stored
    // row, the drainer and the request.
    const QJsonObject got = QJsonDocument::fromJson(server.requests().last().body).object();
    EXPECT_EQ(got.value(u"reportId"_s).toString(), captured.reportId);
    EXPECT_EQ(got.value(u"slug"_s).toString(), u"north"_s);
    // On the wire the picture is base64 text; read back by fromJson() it has to be the same bytes
    // again.
    EXPECT_EQ(got.value(u"screenshotPng"_s).toString(), QString::fromLatin1(picture.toBase64()));
    const FieldReport arrived = FieldReport::fromJson(got);
    EXPECT_EQ(arrived.screenshotPng, picture);
    EXPECT_EQ(arrived.page.dashboardUid, u"pumps"_s);
    EXPECT_EQ(arrived.page.suspectPanelId, 3);
    ASSERT_EQ(arrived.page.panels.size(), 3);
    // "Notes" was never traced, so its title can only have come from the dashboard itself.
    const struct {
        qint64 id;
        const char *title;
        ReportPanelState state;
        int points;
    } panels[] = {
        {1, "Flow", ReportPanelState::ok, 12},
        {3, "Pressure", ReportPanelState::ok, 30},
        {4, "Notes", ReportPanelState::loading, 0},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(arrived.page.panels[i].panelId, panels[i].id) << i;
        EXPECT_EQ(arrived.page.panels[i].title, QString::fromLatin1(panels[i].title)) << i;
        EXPECT_EQ(arrived.page.panels[i].state, panels[i].state) << i;
        EXPECT_EQ(arrived.page.panels[i].pointCount, panels[i].points) << i;
    }
    // Compares whole panels, which also covers the fields that the table leaves out.
    EXPECT_EQ(arrived.page.panels, captured.page.panels);
    const QString body = QString::fromUtf8(server.requests().last().body);
    // Looks through the whole body, since a secret could have ended up somewhere other than the
    // log line checked below.
    EXPECT_FALSE(body.contains(u"s3cret"_s));
    EXPECT_FALSE(body.contains(u"opaque-credential-77"_s));
    ASSERT_FALSE(arrived.logTail.isEmpty());
    // Only the secret values are masked. The address, the other parameter and the word Bearer
    // stay, so the line can still be used to trace the request.
    EXPECT_TRUE(arrived.logTail.last().endsWith(
        u"[http-request] GET https://h.example/grafana/north/api/ds/query?token=***&from=now-6h "
        u"retried with Bearer ***"_s))
        << qPrintable(arrived.logTail.last());
}
