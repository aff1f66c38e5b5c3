// The dev backend's field reports through the app's own client and outbox
// drainer: a receipt per report, a repeated id answered as a duplicate, the
// user's list newest first, and the dev switch that refuses reports.
#include "reportroutes.h"

#include "core/config/preferencestore.h"
#include "core/log/applog.h"
#include "core/network/devtrust.h"
#include "features/field_report/state/reportoutboxdrainer.h"
#include "http/taskfailure.h"

#include "bearerinterceptor.h"
#include "devbackendtest.h"

#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::failureOf;
using korvo::testing::runTask;

namespace {

// Shared by both ends: the routes are built with it and refuse() sends it in the X-Dev-Token
// header.
const QByteArray devToken = "dev-token-for-tests";

class DevBackendReports : public korvo::test::DevBackendTest {
protected:
    // The routes get the fixture's printer and virtual clock, so tests can read what the backend
    // prints and decide how much time lies between two reports. The client is made last because it
    // needs the port and a trusted CA.
    void SetUp() override
    {
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::ReportRoutes>(backend, *identity, devToken,
                                                     [this](const QString &line) { printed.append(line); }, time);
        listen();
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        client = clientOf(demo.email);
    }
    // The token is fetched when the client is made and stays with it, so two clients for two
    // addresses act as two separate users at the same time.
    std::shared_ptr<TolvanReportClient> clientOf(const QString &email)
    {
        return std::make_shared<TolvanReportClient>(HttpClient::create(
            u"https://127.0.0.1:%1"_s.arg(port), HttpTimeouts{10'000, 10'000, 10'000},
            {std::make_shared<korvo::test::BearerInterceptor>(idTokenOf(email))}, defaultTimerFactory()));
    }
    static FieldReport report(const QString &id, const QString &message)
    {
        FieldReport r;
        r.reportId = id;
        r.category = ReportCategory::wrongReading;
        r.message = message;
        // Not a real image; the bytes only have to be present for the printed line to say that a
        // picture came along.
        r.screenshotPng = QByteArray("png");
        return r;
    }
    // Sets the backend's refusal for the reports that follow, and an empty object turns it off
    // again. A failed assertion in here ends this helper only, and the calling test runs on.
    void refuse(const QJsonObject &body)
    {
        const korvo::test::DevAnswer answer =
            send("POST", u"/dev/reports/refuse"_s, {{"X-Dev-Token", devToken}}, QJsonDocument(body).toJson());
        ASSERT_EQ(answer.status, 200);
    }

    std::unique_ptr<dev::ReportRoutes> routes;
    std::shared_ptr<TolvanReportClient> client;
    QStringList printed;
};

} // namespace

TEST_F(DevBackendReports, FilesListsAndRecognisesARepeatedReport)
{
    const ReportReceipt first = runTask(client->submit(report(u"r-1"_s, u"pump reads zero"_s)));
    EXPECT_EQ(first.reportId, u"r-1"_s);
    ASSERT_TRUE(first.humanId);
    EXPECT_FALSE(first.duplicate);
    // Puts a second between the two reports, so that newest first has one right answer: r-2 before
    // r-1.
    time.advance(1000);
    runTask(client->submit(report(u"r-2"_s, u"chart stuck"_s)));
    const ReportReceipt again = runTask(client->submit(report(u"r-1"_s, u"pump reads zero"_s)));
    EXPECT_TRUE(again.duplicate);
    // The repeat has to lead back to the task made for the first r-1 and not open another one.
    EXPECT_EQ(again.taskNumber, first.taskNumber);
    // Each of the three submissions is printed, the repeated one too, while the list below holds
    // just two reports.
    EXPECT_EQ(printed.size(), 3);
    EXPECT_TRUE(printed.first().contains(u"wrong_reading, with a picture: pump reads zero"_s)) << qPrintable(printed.first());

    const QList<ReportStatus> mine = runTask(client->listMine());
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0].reportId, u"r-2"_s);
    EXPECT_EQ(mine[1].category, ReportCategory::wrongReading);
    EXPECT_EQ(mine[1].humanId, first.humanId);
    // Another user sees none of them; without a token nothing is taken.
    EXPECT_TRUE(runTask(clientOf(manager.email)->listMine()).isEmpty());
    // An empty object is no report, yet the answer is 401, so the missing token decides before the
    // body does.
    EXPECT_EQ(send("POST", u"/me/reports"_s, {}, "{}").status, 401);
    EXPECT_EQ(send("GET", u"/me/reports?limit=20"_s).status, 401);
}

TEST_F(DevBackendReports, TheDevSwitchRefusesReportsForTheWalk)
{
    // The body is well formed, but the header that refuse() adds is left out, so the call is
    // forbidden.
    EXPECT_EQ(send("POST", u"/dev/reports/refuse"_s, {}, R"({"status":500})").status, 403);
    // A status alone, with no terminal flag, has to reach the app as a failure that is not final.
    refuse({{u"status"_s, 429}});
    std::optional<ReportSubmitFailure> failure = failureOf<ReportSubmitFailure>(client->submit(report(u"r"_s, {})));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 429);
    EXPECT_FALSE(failure->terminal());

    // The flag and the detail text are set along with the status, because the drainer must pass
    // all three on to the app.
    refuse({{u"status"_s, 500}, {u"terminal"_s, true}, {u"detail"_s, u"This report can never be taken."_s}});
    // Declared before the store that writes into it, so the folder is removed after the store is
    // gone.
    QTemporaryDir dir;
    auto prefs = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    // The drainer is given the same client as above, and the account callback names the user whose
    // token that client carries.
    auto drainer = std::make_shared<ReportOutboxDrainer>(
        std::make_shared<PrefsReportOutboxStore>(prefs), client, std::make_shared<AppLog>(),
        [this]() -> std::optional<QString> { return demo.email; }, [this] { return time.nowUtc(); });
    // The drainer hands a refusal back as an outcome with status and detail, where the client's
    // own submit() fails with an exception.
    const FileOutcome refused = runTask(drainer->file(report(u"r-3"_s, {})));
    EXPECT_EQ(refused.kind, FileOutcome::Kind::refused);
    EXPECT_EQ(refused.status, 500);
    EXPECT_EQ(refused.detail, u"This report can never be taken."_s);

    // With the refusal off, the same drainer files the next report, so the earlier terminal
    // refusal has not blocked the ones after it.
    refuse({});
    EXPECT_EQ(runTask(drainer->file(report(u"r-4"_s, {}))).kind, FileOutcome::Kind::accepted);
    // Lets work that is still under way finish while the drainer, the preferences and the backend
    // exist.
    korvo::testing::settleUntilQuiet();
}
