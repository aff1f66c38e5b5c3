// "Your reports" as a person sees it: opened over a window (a dialog on a
// wide one, a sheet on a compact one), the list read from a fake backend,
// the failure and the empty texts, and closing with the button or Escape;
// a failed list is read again when it is opened again.
#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "features/field_report/ui/showmyreports.h"
#include "http/fakehttpserver.h"
#include "modal/modalshell.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The ages on screen are measured from here: 9 June 12:00 gives 3d and 11:58 the same day gives
// 2m.
const QDateTime kListNow(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);

// The first report has all the optional parts. The second lacks an id and a status and has an
// empty message, so its row should shrink to the category and the age.
const QByteArray kTwoReports = R"([
  {"reportId": "r1", "humanId": "FR-42", "category": "wrong_reading", "message": "pump 3 reads zero",
   "statusName": "Fixed", "statusCategory": "done", "createdAt": "2024-06-09T12:00:00Z"},
  {"reportId": "r2", "category": "other", "message": "", "createdAt": "2024-06-12T11:58:00Z"}
])";

// Shows the real QML in a window, with the container's HTTP client pointed at the fake server. A
// test calls build() with a window size, sets the answer with serve() and then calls open().
class MyReportsUi : public ::testing::Test {
protected:
    // The server must be listening before build() reads its address.
    void SetUp() override { EXPECT_TRUE(server.listen()); }
    void build(QSize size)
    {
        http = HttpClient::create(server.baseUrl().toString(), {5000, 5000, 5000}, {}, defaultTimerFactory());
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http),
            overrideWithValue(freshnessClockProvider, std::function<QDateTime()>([] { return kListNow; })),
        });
        // Attached before the window is shown, so QML created from then on can reach the
        // providers.
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { (void)settleUntilQuiet(); };
        ASSERT_TRUE(shell.show(size));
        settle();
    }
    // The order matters: held answers are released so no request is left waiting, then the QML
    // goes while its container still exists, then the container is detached and disposed. The
    // settling in between lets each stage's deferred work finish before the next.
    void TearDown() override
    {
        server.setHoldAnswers(false);
        server.releaseHeld();
        settle();
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
        // A test that stopped before build() has no container.
        if (container)
            container->dispose();
        settle();
    }
    static void settle() { (void)settleUntilQuiet(); }
    // A test may call this again to change the answer, as the second one does to go from a failure
    // to an empty list.
    void serve(int status, const QByteArray &body) { server.on("GET", u"/me/reports"_s, always(status, body)); }
    void open()
    {
        // The call is started without waiting for its result, so the test can go on and work with
        // the open dialog.
        fireAndForget(showMyReports(shell.branch()), u"my reports"_s);
        settle();
    }
    [[nodiscard]] QString textOf(const QString &name) const
    {
        // The marker text keeps a missing or hidden item apart from a visible one whose text is
        // empty.
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : u"<hidden>"_s;
    }
    [[nodiscard]] int gets() const
    {
        int n = 0;
        // Counts requests for the report list by path, so other traffic would not disturb the
        // numbers.
        for (const RecordedRequest &r : server.requests())
            n += r.path == u"/me/reports"_s ? 1 : 0;
        return n;
    }

    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // The shell is built on the QML fixture, so it is declared after it and destroyed before it.
    ModalShell shell{qml};
};

TEST_F(MyReportsUi, TheListLoadsIntoADialogAndTheCloseButtonClosesIt)
{
    build(QSize(900, 800));
    serve(200, kTwoReports);
    // With the answer held back, settling inside open() ends in the loading state, which can then
    // be checked.
    server.setHoldAnswers(true);
    open();
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(textOf(u"my-reports-title"_s), u"Your reports"_s);
    EXPECT_EQ(textOf(u"my-reports-loading"_s), u"Loading…"_s);
    server.setHoldAnswers(false);
    server.releaseHeld();
    // Waits for the last row, so both rows can be looked up afterwards.
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"my-report-row-r2"_s) != nullptr; }, u"rows shown"_s));
    settle();
    EXPECT_EQ(textOf(u"my-reports-loading"_s), u"<hidden>"_s);

    QQuickItem *first = qml.visibleItem(u"my-report-row-r1"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QmlFixture::itemIn(first, u"my-report-category"_s, true)->property("text").toString(), u"Wrong reading"_s);
    EXPECT_EQ(QmlFixture::itemIn(first, u"my-report-message"_s, true)->property("text").toString(),
              u"pump 3 reads zero"_s);
    EXPECT_EQ(QmlFixture::itemIn(first, u"my-report-detail"_s, true)->property("text").toString(), u"FR-42 · 3d ago"_s);
    // The pill is checked for null first because its label is read through the pointer.
    QQuickItem *pill = QmlFixture::itemIn(first, u"my-report-pill"_s, true);
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->property("label").toString(), u"Fixed"_s);

    // Here a null result is the expected one: the row must leave out the message and pill items,
    // not show them blank.
    QQuickItem *second = qml.visibleItem(u"my-report-row-r2"_s);
    EXPECT_EQ(QmlFixture::itemIn(second, u"my-report-message"_s, true), nullptr) << "no line for an empty message";
    EXPECT_EQ(QmlFixture::itemIn(second, u"my-report-pill"_s, true), nullptr) << "no pill without a state name";
    EXPECT_EQ(QmlFixture::itemIn(second, u"my-report-detail"_s, true)->property("text").toString(), u"2m ago"_s);

    QQuickItem *dialog = qml.visibleItem(u"my-reports"_s);
    ASSERT_NE(dialog, nullptr);
    // The window is 900 x 800, larger than both limits, so it is the dialog's own maximum size
    // that holds it back.
    EXPECT_LE(dialog->width(), 560);
    EXPECT_LE(dialog->height(), 640);

    qml.click(u"my-reports-close"_s);
    EXPECT_TRUE(shell.routes().isEmpty());
    // Both are checked: the route has left the stack and the item is no longer visible.
    EXPECT_EQ(qml.visibleItem(u"my-reports"_s), nullptr);
}

TEST_F(MyReportsUi, AFailedListIsReadAgainWhenOpenedAgainAndEscapeCloses)
{
    build(QSize(420, 800)); // compact: a bottom sheet
    serve(500, R"({"detail": "down"})");
    open();
    EXPECT_EQ(textOf(u"my-reports-failed"_s),
              u"Couldn’t load your reports. Check your connection and try again."_s);
    EXPECT_EQ(gets(), 1);
    // The key goes straight to the window, so the test settles by itself before looking at the
    // routes.
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(shell.routes().isEmpty());

    // The new answer is in place before the second open, so an error text still showing would have
    // to come from the first list.
    serve(200, "[]");
    open();
    EXPECT_EQ(gets(), 2) << "closing let the list go; opening reads it again";
    EXPECT_EQ(textOf(u"my-reports-empty"_s), u"You have not filed any reports yet."_s);
    // The empty text must replace the failure text, not appear beside it.
    EXPECT_EQ(textOf(u"my-reports-failed"_s), u"<hidden>"_s);
    qml.click(u"my-reports-close"_s);
    EXPECT_TRUE(shell.routes().isEmpty());
}

} // namespace
