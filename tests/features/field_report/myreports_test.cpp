// The user's report list: the row and pill builders, and the list provider
// against a fake backend on loopback, following a view-as session and never
// showing one user's reports under another.
#include "clock/virtualclock.h"
#include "core/freshness/freshnessclock.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "features/admin/data/actingasinterceptor.h"
#include "features/field_report/state/myreports.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace korvo::testing;

namespace {

// A fixed UTC time makes the ages in the expected texts exact.
const QDateTime kNow(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);

// Fills in just the two fields the pill depends on; the id is the same for all cases.
ReportStatus status(std::optional<QString> name, std::optional<QString> category)
{
    ReportStatus r;
    r.reportId = u"r1"_s;
    r.statusName = std::move(name);
    r.statusCategory = std::move(category);
    return r;
}

} // namespace

TEST(MyReportsBuilders, StatusPillTable)
{
    struct Case {
        std::optional<QString> name;
        std::optional<QString> category;
        std::optional<ReportPill> pill;
    };
    const QList<Case> cases{
        {std::nullopt, u"done"_s, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {u"Fixed"_s, u"done"_s, ReportPill{u"Fixed"_s, ReportPillColor::brand}},
        {u"Looking"_s, u"in_progress"_s, ReportPill{u"Looking"_s, ReportPillColor::accent}},
        {u"Dropped"_s, u"cancelled"_s, ReportPill{u"Dropped"_s, ReportPillColor::muted}},
        {u"Triage"_s, u"todo"_s, ReportPill{u"Triage"_s, ReportPillColor::secondary}},
        {u"New"_s, std::nullopt, ReportPill{u"New"_s, ReportPillColor::secondary}},
        {u"Odd"_s, u"DONE"_s, ReportPill{u"Odd"_s, ReportPillColor::secondary}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reportStatusPill(status(c.name, c.category)), c.pill) << c.name.value_or(u"<none>"_s).toStdString();
}

TEST(MyReportsBuilders, RowTable)
{
    struct Case {
        ReportCategory category;
        QString message;
        std::optional<QString> humanId;
        QDateTime createdAt;
        QString label;
        QString detail;
    };
    // The detail line joins the id and the age with a dot, and without an id it is the age alone.
    // Ages round down to a whole unit, so 90 seconds reads as 1m.
    const QList<Case> cases{
        {ReportCategory::wrongReading, u"pump 3 reads zero"_s, u"FR-42"_s, kNow.addSecs(-3 * 86400), u"Wrong reading"_s,
         u"FR-42 · 3d ago"_s},
        {ReportCategory::wontLoad, QString(), std::nullopt, kNow.addSecs(-3 * 86400), u"Won't load"_s, u"3d ago"_s},
        {ReportCategory::other, u"x"_s, u""_s, kNow.addSecs(-90), u"Other"_s, u"1m ago"_s},
    };
    for (const Case &c : cases) {
        ReportStatus r;
        r.category = c.category;
        r.message = c.message;
        r.humanId = c.humanId;
        r.createdAt = c.createdAt;
        const MyReportRow row = myReportRow(r, kNow);
        EXPECT_EQ(row.category, c.label);
        EXPECT_EQ(row.message, c.message) << "an empty message shows no line";
        EXPECT_EQ(row.detail, c.detail);
        // No status name was set on the report, so the row must come without a pill.
        EXPECT_FALSE(row.pill);
    }
    // A report whose creation time was missing reads as the epoch: many days old.
    const MyReportRow epoch = myReportRow(ReportStatus{}, kNow);
    EXPECT_TRUE(epoch.detail.endsWith(u"d ago"_s)) << epoch.detail.toStdString();
    // The text before the first 'd' is the day count, about 19,886 between 1970 and June 2024. A
    // prefix that is not a number would convert to 0 and fail here.
    EXPECT_GT(epoch.detail.section(u'd', 0, 0).toLongLong(), 19000);
}

TEST(MyReportsBuilders, StateFollowsTheListAndDropsAReplacedOne)
{
    using Reports = AsyncValue<QList<ReportStatus>>;
    ReportStatus one;
    one.createdAt = kNow.addSecs(-5);
    const MyReportsState ready = myReportsState(Reports::data({one}), kNow);
    EXPECT_EQ(ready.title, u"Your reports"_s);
    ASSERT_NE(ready.rows.valueOrNull(), nullptr);
    EXPECT_EQ(ready.rows.valueOrNull()->size(), 1);
    EXPECT_EQ(ready.rows.valueOrNull()->at(0).detail, u"5s ago"_s);

    // The value passed in still carries the old list while marked as loading, so it is the builder
    // that must drop it.
    const MyReportsState reloading = myReportsState(Reports::data({one}).asLoading(true), kNow);
    EXPECT_TRUE(reloading.rows.isLoading());
    EXPECT_EQ(reloading.rows.valueOrNull(), nullptr) << "the old list is not shown while the new one loads";

    const auto failure = std::make_exception_ptr(std::runtime_error("down"));
    // The same rule holds for a failure that follows a good list: the error shows and the earlier
    // rows do not.
    const MyReportsState failed = myReportsState(Reports::errorAfter(Reports::data({one}), failure, {}), kNow);
    EXPECT_TRUE(failed.rows.hasError());
    EXPECT_EQ(failed.rows.valueOrNull(), nullptr);
}

// Runs the real provider and HTTP client against the loopback server. Member order matters: the
// server listens before the client asks for its address, and the container is built after the
// client it hands out. Destruction runs the other way, so the subscription goes first and the
// clock last.
class MyReportsListTest : public ::testing::Test {
protected:
    MyReportsListTest()
    {
        EXPECT_TRUE(listening);
        // The answer names whoever the x-acting-as header names, or "ana" without one, so a row's
        // text reveals whose identity the request carried. The creation time is one hour before
        // kNow, which gives "1h ago".
        server.setFallback([this](const RecordedRequest &request) {
            // The flag clears itself, so one request fails and the next succeeds.
            if (failNext) {
                failNext = false;
                return answer(500, R"({"detail":"down"})");
            }
            const QByteArray who = request.headers.value("x-acting-as", "ana");
            return answer(200, "[{\"reportId\":\"" + who + "-1\",\"humanId\":\"FR-" + who
                                   + "\",\"category\":\"wont_load\",\"message\":\"m\",\"createdAt\":\"2024-06-12T11:00:00Z\"}]");
        });
    }
    // Letting go of the list and settling here lets leftover work finish while the container,
    // client and server still exist.
    void TearDown() override
    {
        subscription = Subscription();
        settleUntilQuiet();
    }
    [[nodiscard]] MyReportsState state() { return container.read(myReportsStateProvider); }
    [[nodiscard]] QStringList details()
    {
        QStringList out;
        // The state is kept in a local because rows points into it.
        const MyReportsState now = state();
        if (const QList<MyReportRow> *rows = now.rows.valueOrNull())
            for (const MyReportRow &row : *rows)
                out << row.detail;
        return out;
    }
    // The empty listener is there to keep the provider alive; the tests read the state from the
    // container. Returns once loading has ended, with rows or with an error.
    void open()
    {
        subscription = container.listen(myReportsStateProvider, [](const MyReportsState &) {});
        ASSERT_TRUE(spinUntil([&] { return !state().rows.isLoading(); }));
    }
    // Counts all requests the server received, failed ones included.
    [[nodiscard]] qsizetype gets() const { return server.requests().size(); }

    bool failNext = false;
    VirtualClock clock{kNow};
    FakeHttpServer server;
    const bool listening = server.listen();
    korvo::testing::SettleOnExit settleOnExit;
    // The client needs the container for its interceptor and the container needs the client for
    // its override. This pointer breaks the circle: it is null while the client is built and is
    // read when the interceptor asks for the identity.
    ProviderContainer *self = nullptr;
    std::shared_ptr<HttpClient> http = HttpClient::create(
        server.baseUrl().toString(), {5000, 5000, 5000},
        {actingAsInterceptor([this] { return self->read(actingAsProvider); }, [] {})}, clock);
    // The age texts use the same virtual clock as the client, so advancing it moves both.
    ProviderContainer container{{overrideWithValue(tolvanHttpProvider, std::shared_ptr<HttpClient>(http)),
                                 overrideWithValue(freshnessClockProvider,
                                                   std::function<QDateTime()>([this] { return clock.nowUtc(); }))}};
    // The comma expression stores the container's address as a side effect of initialising this
    // member, so it must stay below container.
    const bool bound = (self = &container, true);
    Subscription subscription;
};

TEST_F(MyReportsListTest, FailureStaysUntilReopenedAndIdentityChangesReadAgain)
{
    failNext = true;
    open();
    EXPECT_TRUE(state().rows.hasError());
    // Moving the clock and then settling gives a timed retry its chance to run, so a count of 1
    // means none was scheduled.
    clock.advance(600'000);
    settleUntilQuiet();
    EXPECT_EQ(gets(), 1) << "no automatic retry of a failed list";
    EXPECT_TRUE(state().rows.hasError());

    // Closing drops the list; opening again fetches afresh.
    subscription = Subscription();
    // The dropped provider has to be gone before open() listens again, otherwise the old error
    // could still be there.
    settleUntilQuiet();
    open();
    EXPECT_EQ(gets(), 2);
    EXPECT_EQ(details(), (QStringList{u"FR-ana · 1h ago"_s}));
    EXPECT_EQ(server.requests().constLast().path, u"/me/reports"_s);

    // Holding the answers keeps the list loading long enough to look at what is shown in between.
    server.setHoldAnswers(true);
    container.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ben"_s, u"ben"_s));
    runPendingTurns();
    // The identity change alone must cause the third request, since nothing reopens the list.
    ASSERT_TRUE(spinUntil([&] { return gets() == 3; }));
    EXPECT_TRUE(details().isEmpty()) << "ana's reports are not shown while ben's load";
    // Holding is switched off first, so later requests are answered at once, and then the waiting
    // answer is let through.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return !state().rows.isLoading(); }));
    EXPECT_EQ(details(), (QStringList{u"FR-ben · 1h ago"_s}));
}
