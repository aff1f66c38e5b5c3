#include "core/log/applog.h"
#include "core/log/applogmodel.h"
#include "core/log/logerrorreporter.h"
#include "core/log/logerrortrackingobserver.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

struct Captured {
    QString type;
    QString message;
    std::optional<StackTrace> stack;
};

class FakeSink final : public ErrorTrackingSink {
public:
    void addBreadcrumb(const Breadcrumb &breadcrumb) override { breadcrumbs.append(breadcrumb); }
    void captureException(std::exception_ptr error, const std::optional<StackTrace> &stack) override
    {
        events.append({errorTypeName(error), describeError(error), stack});
    }
    QList<Breadcrumb> breadcrumbs;
    QList<Captured> events;
};

class AppLogTest : public ::testing::Test {
protected:
    void TearDown() override { installErrorReporter(nullptr); }
    FakeSink sink;
    std::shared_ptr<AppLog> log = buildAppLog(sink);
};

TEST(ErrorTrackingLevelFor, MapsEveryLogLevel)
{
    const QList<std::pair<std::optional<LogLevel>, QString>> table = {
        {LogLevel::Critical, u"fatal"_s}, {LogLevel::Error, u"error"_s}, {LogLevel::Warning, u"warning"_s},
        {LogLevel::Info, u"info"_s},      {LogLevel::Debug, u"debug"_s}, {LogLevel::Verbose, u"debug"_s},
        {std::nullopt, u"info"_s},
    };
    for (const auto &[level, expected] : table)
        EXPECT_EQ(errorTrackingLevelName(errorTrackingLevelFor(level)), expected) << logLevelName(level).toStdString();
}

TEST_F(AppLogTest, TheRecordPastTheLimitPushesTheOldestOut)
{
    AppLogModel model(log.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    for (int i = 0; i < AppLog::historyLimit; ++i)
        log->info(u"m%1"_s.arg(i));
    EXPECT_EQ(removed.count(), 0);
    log->info(u"m1000"_s);

    ASSERT_EQ(log->size(), 1000);
    EXPECT_EQ(log->history().first().message, u"m1"_s);
    EXPECT_EQ(log->history().last().message, u"m1000"_s);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0); // the oldest row
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.index(999).data(AppLogModel::MessageRole).toString(), u"m1000"_s);
    EXPECT_EQ(sink.breadcrumbs.size(), 1001); // every record was forwarded

    log->clear();
    EXPECT_EQ(log->size(), 0);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(AppLogTest, AWarningBecomesAWarningBreadcrumbAndNoEvent)
{
    log->warning(u"push registration failed"_s);

    ASSERT_EQ(sink.breadcrumbs.size(), 1);
    EXPECT_TRUE(sink.events.isEmpty());
    const Breadcrumb &crumb = sink.breadcrumbs.first();
    EXPECT_EQ(crumb.level, ErrorTrackingLevel::Warning);
    EXPECT_EQ(crumb.message, u"[warning] push registration failed"_s);
    EXPECT_EQ(crumb.category, QString::fromUtf16(logBreadcrumbCategory));
    EXPECT_EQ(crumb.timestamp.timeSpec(), Qt::UTC);
}

TEST_F(AppLogTest, ARecordWithoutLevelBecomesAnInfoBreadcrumb)
{
    log->registerKey(u"http-request"_s);
    LogRecord record;
    record.key = u"http-request"_s;
    record.message = u"[GET] https://api.example/me"_s;
    log->add(record);

    ASSERT_EQ(sink.breadcrumbs.size(), 1);
    EXPECT_EQ(sink.breadcrumbs.first().level, ErrorTrackingLevel::Info);
    EXPECT_EQ(sink.breadcrumbs.first().message, u"[http-request] [GET] https://api.example/me"_s);
    EXPECT_FALSE(log->history().first().level.has_value());
    EXPECT_TRUE(log->history().first().time.isValid());
}

TEST_F(AppLogTest, KeysAreRegisteredOnceWithTheirTitles)
{
    log->registerKey(u"http-request"_s);
    log->registerKey(u"http-response"_s, u"response"_s);
    log->registerKey(u"http-request"_s, u"other"_s);
    EXPECT_EQ(log->registeredKeys(), (QStringList{u"http-request"_s, u"http-response"_s}));
    EXPECT_EQ(log->titleFor(u"http-request"_s), u"http-request"_s);
    EXPECT_EQ(log->titleFor(u"http-response"_s), u"response"_s);
}

TEST_F(AppLogTest, ReportedErrorBecomesOneEventWithItsStackAndNoBreadcrumb)
{
    LogErrorReporter reporter(log);
    installErrorReporter(&reporter);
    const StackTrace stack = captureStackTrace();

    reportError(std::make_exception_ptr(std::runtime_error("pool refused")), u"login"_s, stack);

    EXPECT_TRUE(sink.breadcrumbs.isEmpty());
    ASSERT_EQ(sink.events.size(), 1);
    EXPECT_EQ(sink.events.first().type, u"std::runtime_error"_s);
    EXPECT_EQ(sink.events.first().message, u"pool refused"_s);
    ASSERT_TRUE(sink.events.first().stack.has_value());
    EXPECT_EQ(sink.events.first().stack->frames, stack.frames);

    // The context word stays in the log.
    ASSERT_EQ(log->size(), 1);
    const LogRecord &record = log->history().first();
    EXPECT_EQ(record.level, LogLevel::Error);
    EXPECT_EQ(record.message, u"login"_s);
    EXPECT_EQ(record.errorType, u"std::runtime_error"_s);
    EXPECT_TRUE(record.text().startsWith(u"[error] login\nstd::runtime_error: pool refused\n"_s));
}

TEST_F(AppLogTest, ReportsBeforeInstallNeverReachTheLog)
{
    reportError(std::make_exception_ptr(std::runtime_error("no host")), u"windows-push-capabilities"_s);
    EXPECT_EQ(log->size(), 0);
    EXPECT_TRUE(sink.events.isEmpty());
}

TEST_F(AppLogTest, ALoggedErrorWithAnExceptionIsABreadcrumbNotAnEvent)
{
    log->error(u"cache write failed"_s, std::make_exception_ptr(std::logic_error("disk full")));
    ASSERT_EQ(sink.breadcrumbs.size(), 1);
    EXPECT_EQ(sink.breadcrumbs.first().level, ErrorTrackingLevel::Error);
    EXPECT_EQ(sink.breadcrumbs.first().message, u"[error] cache write failed\nstd::logic_error: disk full"_s);
    EXPECT_TRUE(sink.events.isEmpty());
}

TEST(AppLog, AFailingObserverNeverFailsTheCaller)
{
    struct Throwing final : LogObserver {
        void onRecord(const LogRecord &) override { throw std::runtime_error("down"); }
        void onHandledError(const LogRecord &) override { throw std::runtime_error("down"); }
    };
    AppLog log(std::make_unique<Throwing>());
    EXPECT_NO_THROW(log.warning(u"w"_s));
    EXPECT_NO_THROW(log.handle(std::make_exception_ptr(std::runtime_error("x")), u"zone"_s));
    EXPECT_EQ(log.size(), 2);
}

TEST(AppLog, RecordsTakeTheirTimeFromTheClock)
{
    const QDateTime nine(QDate(2026, 3, 1), QTime(9, 5, 3));
    AppLog log({}, [nine] { return nine; });
    log.debug(u"tick"_s);
    EXPECT_EQ(log.history().first().time, nine);
}

} // namespace

TEST_F(AppLogTest, RecordsNeverKeepCredentials)
{
    log->info(u"http-request"_s, u"[GET] https://api.example/x?token=abc123\nAuthorization: Bearer eyJhbGciOi.eyJzdWIi.c2lnbmF0dXJl"_s);
    log->handle(std::make_exception_ptr(std::runtime_error("refresh failed for password=hunter2")), u"login"_s);
    for (const LogRecord &r : log->history()) {
        EXPECT_FALSE(r.text().contains(u"abc123"_s)) << r.text().toStdString();
        EXPECT_FALSE(r.text().contains(u"eyJzdWIi"_s)) << r.text().toStdString();
        EXPECT_FALSE(r.text().contains(u"hunter2"_s)) << r.text().toStdString();
    }
}
