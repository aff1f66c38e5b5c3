// The account-deletion sheet as a person uses it: "Delete account", the
// failure notice with "Try again", then the scheduled message and "OK"; the
// device wiped and the user signed out only once the sheet is closed, also
// when it was dismissed while the request ran.
#include "features/admin/ui/accountdeletionsheet.h"

#include "clock/virtualclock.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "domain/session/accountdatasteps.h"
#include "domain/session/demosession.h"
#include "domain/session/sessiontoken.h"
#include "http/fakehttpserver.h"
#include "modal/modalshell.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kPath = u"/me/account-deletion"_s;

// Shows the real sheet in a window, with the server, the outbox clearing and the sign-out
// replaced. The last two only write their names into steps, so a test can check whether they ran
// and in which order.
class AccountDeletionSheetUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        clock->installAsDefault();
        // No interceptors are given, so each click sends at most one request and uses up one
        // queued answer.
        http = HttpClient::create(server.baseUrl().toString(), {5000, 5000, 5000}, {}, *clock);
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideClock(clock),
            overrideWithValue(tolvanHttpProvider, http),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"ana@example.com"_s)),
            overrideWithValue(sessionSignOutProvider, SessionSignOut([this]() -> QCoro::Task<> {
                                  // Noted when the coroutine runs, so the list shows the order in
                                  // which the steps were carried out.
                                  steps << u"sign out"_s;
                                  co_return;
                              })),
            overrideWithValue(reportOutboxClearProvider, ReportOutboxClear([this]() -> QCoro::Task<> {
                                  steps << u"outbox"_s;
                                  co_return;
                              })),
        });
        // Attached before the shell is shown, so that the QML can find the container from its
        // first item on.
        attachContainer(&qml.engine, container.get());
        ASSERT_TRUE(shell.show(QSize(900, 800)));
        settle();
    }
    // Held answers go out while the window still stands. The QML is cleared and the container
    // detached from the engine before the container is destroyed, so no item is left reading from
    // it.
    void TearDown() override
    {
        server.setHoldAnswers(false);
        server.releaseHeld();
        settle();
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        settle();
    }
    static void settle() { (void)settleUntilQuiet(); }

    // Starts the flow without waiting for its end and keeps it in a member, because it is not over
    // until the sheet is closed and the answer dealt with. The ASSERT leaves this helper only; the
    // calling test goes on.
    void open()
    {
        flow = Future<void>::fromTask(showAccountDeletion(shell.branch(), *container));
        settle();
        ASSERT_TRUE(qml.visibleItem(u"account-deletion-sheet"_s));
    }
    // A missing or hidden item gives "<hidden>", which cannot be mistaken for an item that is
    // shown with an empty text.
    [[nodiscard]] QString textOf(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : u"<hidden>"_s;
    }
    // The button's caption is its label property, not text. Tests wait on it, since it changes
    // with each stage of the sheet.
    [[nodiscard]] QString primary() const
    {
        QQuickItem *item = qml.visibleItem(u"account-deletion-primary"_s);
        return item ? item->property("label").toString() : u"<hidden>"_s;
    }
    void picture(const QString &name) { qml.picture(u"admin-account-deletion"_s, name); }

    // Declared first and so destroyed last: the directory with the database file outlasts the
    // container that uses it.
    QTemporaryDir dir;
    FakeHttpServer server;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC));
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
    QStringList steps;
    Future<void> flow;
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Built on the QML fixture, so it has to be declared after it.
    ModalShell shell{qml};
};

} // namespace

TEST_F(AccountDeletionSheetUi, AFailureOffersTryAgainThenTheScheduledMessageAndOkSignsOut)
{
    // Queued in the order of the clicks: the first attempt fails, the second is accepted.
    server.enqueue("POST", kPath, answer(503, R"({"detail":"busy"})"));
    server.enqueue("POST", kPath, answer(200, R"({"status":"scheduled"})"));
    open();
    EXPECT_EQ(textOf(u"korvo-modal-body-title"_s), u"Delete your account?"_s);
    EXPECT_EQ(textOf(u"account-deletion-paragraph-0"_s),
              u"Deleting turns your account (ana@example.com) off at once and signs you out on every device."_s);
    EXPECT_EQ(textOf(u"account-deletion-notice"_s), u"<hidden>"_s);
    EXPECT_EQ(primary(), u"Delete account"_s);
    picture(u"asking"_s);

    qml.click(u"account-deletion-primary"_s);
    ASSERT_TRUE(waitUntil([&] { return primary() == u"Try again"_s; }, u"the failure"_s));
    // One general sentence for the failure; the "busy" from the answer is not shown.
    EXPECT_EQ(textOf(u"account-deletion-notice"_s),
              u"We couldn't confirm your request with Fernlo. Check your connection and try again."_s);
    EXPECT_EQ(textOf(u"account-deletion-paragraph-3"_s), u"This can't be undone from the app."_s)
        << "the facts stay above the notice";
    EXPECT_TRUE(qml.visibleItem(u"account-deletion-cancel"_s));
    picture(u"failed"_s);

    qml.click(u"account-deletion-primary"_s);
    ASSERT_TRUE(waitUntil([&] { return primary() == u"OK"_s; }, u"the scheduled message"_s));
    EXPECT_EQ(textOf(u"korvo-modal-body-title"_s), u"Account scheduled for deletion"_s);
    EXPECT_EQ(textOf(u"account-deletion-paragraph-0"_s),
              u"Your account is turned off and will be permanently deleted within 14 days. "
              "You'll be signed out now."_s);
    // Once deletion is scheduled there is nothing left to cancel, so "OK" is the one way on that
    // the buttons offer.
    EXPECT_FALSE(qml.visibleItem(u"account-deletion-cancel"_s));
    EXPECT_TRUE(steps.isEmpty()) << "nothing happens while the sheet is open";
    picture(u"scheduled"_s);

    qml.click(u"account-deletion-primary"_s);
    ASSERT_TRUE(waitUntil([&] { return flow.isSettled(); }, u"the end of the flow"_s));
    EXPECT_TRUE(shell.routes().isEmpty());
    // The outbox is cleared before the sign-out, and both have run by the time the flow settles.
    EXPECT_EQ(steps, (QStringList{u"outbox"_s, u"sign out"_s}));
    // One request per attempt; the click on "OK" sent none.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(AccountDeletionSheetUi, DismissedWhileSendingStillActsOnTheAnswer)
{
    server.setHoldAnswers(true);
    server.enqueue("POST", kPath, answer(200, R"({"status":"scheduled"})"));
    open();
    qml.click(u"account-deletion-primary"_s);
    // Makes sure the request has left before the sheet is dismissed. Dismissing earlier would be
    // the same as cancelling.
    ASSERT_TRUE(server.waitForRequests(1));
    QQuickItem *cancel = qml.visibleItem(u"account-deletion-cancel"_s);
    ASSERT_TRUE(cancel);
    EXPECT_FALSE(cancel->isEnabled()) << "Cancel waits while sending";
    EXPECT_TRUE(qml.visibleItem(u"account-deletion-primary"_s)->property("busy").toBool());

    // Escape still closes the sheet although "Cancel" is disabled, so the flow has to cope with
    // losing its sheet while it waits.
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    settle();
    ASSERT_TRUE(shell.routes().isEmpty()) << "dismissed";
    // The flow goes on without its sheet. The server may already have accepted the deletion, so
    // the device is dealt with only when the answer is known.
    EXPECT_FALSE(flow.isSettled());
    EXPECT_TRUE(steps.isEmpty());

    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return flow.isSettled(); }, u"the end of the flow"_s));
    // The same steps in the same order as after "OK", with no sheet left to confirm them.
    EXPECT_EQ(steps, (QStringList{u"outbox"_s, u"sign out"_s}));
}

TEST_F(AccountDeletionSheetUi, CancelSendsNothingAndTheDemoAccountIsRefusedWithoutARequest)
{
    open();
    qml.click(u"account-deletion-cancel"_s);
    ASSERT_TRUE(waitUntil([&] { return flow.isSettled(); }, u"the end of the flow"_s));
    EXPECT_TRUE(shell.routes().isEmpty());

    // Set between two openings, so the same container shows the ordinary sheet first and the demo
    // one afterwards.
    container->read(demoSessionProvider.notifier()).set(true);
    open();
    EXPECT_TRUE(textOf(u"account-deletion-paragraph-0"_s).startsWith(u"This is the shared demo account"_s));
    qml.click(u"account-deletion-primary"_s);
    ASSERT_TRUE(waitUntil([&] { return primary() == u"Close"_s; }, u"the refusal"_s));
    EXPECT_EQ(textOf(u"account-deletion-paragraph-0"_s), u"The shared demo account can't be deleted."_s);
    // The refusal replaces the facts, so a second paragraph left over from the first stage would
    // be wrong.
    EXPECT_FALSE(qml.visibleItem(u"account-deletion-paragraph-1"_s));
    picture(u"demo"_s);
    qml.click(u"account-deletion-primary"_s);
    ASSERT_TRUE(waitUntil([&] { return flow.isSettled(); }, u"the end of the flow"_s));
    // Covers both halves of the test: neither the cancelled sheet nor the refused one sent a
    // request.
    EXPECT_TRUE(server.requests().isEmpty());
    // Closing after the refusal ends the flow without clearing the outbox or signing out, unlike
    // closing after a scheduled deletion.
    EXPECT_TRUE(steps.isEmpty());
}
