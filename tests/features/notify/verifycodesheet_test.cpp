// The verify-code sheet as a person uses it: opened through its opener over a
// window, the code typed, pasted and sent with Enter, a new code asked for
// under the backend's cooldown on a virtual clock, the result view and its
// routing offer, the failures, the view-as refusal and a change of identity
// while it is open; pictures in the three appearances at two sizes.
#include "notifyfakes.h"

#include "clock/virtualclock.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"
#include "errors/recordingreporter.h"
#include "features/notify/state/verifycode.h"
#include "features/notify/ui/notifysheets.h"
#include "features/notify/ui/verifycodesheetmodel.h"
#include "modal/modalshell.h"
#include "modalhost.h"
#include "qml/qmlfixture.h"
#include "ui/viewmodel/containerscope.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

using Outcome = SheetOutcome<bool>;

// Tests name the fields they change and leave the rest at these defaults: a text-message method,
// just added, its code sent and no cooldown. Designated initializers have to follow declaration
// order, so moving a field breaks calls that name several, such as cooldownEndsAt followed by
// justAdded.
struct Opening {
    QString channel = u"sms"_s;
    // Empty means no cooldown: Send is enabled from the start and no countdown shows.
    std::optional<QDateTime> cooldownEndsAt = std::nullopt;
    QString destination = u"+1 555 0100"_s;
    // Picks the length of the intro once a code was sent. With true it ends after the destination;
    // with false it goes on to say that alarms will not use the method until the code is entered.
    bool justAdded = true;
    VerifyStart start = VerifyStart::codeSent;
};

// Runs the sheet in a QML window over a container whose clock, client and session values are
// replaced. The tests steer the fake client and the virtual clock, send keys and clicks to the
// window, then read back what it shows. Members are destroyed in reverse order, so the container
// goes before the client and the clock, and the shell before the qml fixture it was built from.
class VerifySheet : public ::testing::Test {
protected:
    // The window starts narrow. Pictures is the one test that shows the shell again at another
    // size, and it does so without building a new container.
    void SetUp() override { build(QSize(420, 820)); }
    void build(QSize size)
    {
        // A new container per test keeps provider state from leaking between tests. The clock and
        // the client are shared pointers that the fixture also holds, so a test can still change
        // answers and time after the container is built.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideClock(clock),
            overrideWithValue(tolvanNotifyClientProvider, std::shared_ptr<TolvanNotifyClient>(client)),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"me@example.com"_s)),
            overrideWithValue(sessionSubjectProvider, std::optional<QString>(u"me"_s)),
        });
        // The order matters: the engine gets its container before the window shows anything, and
        // TearDown takes it away after the window is cleared.
        attachContainer(&qml.engine, container.get());
        // Several tests read the sheet straight after qml.click with no settle of their own, so
        // they rely on the fixture having this hook.
        qml.settler = [] { (void)settleUntilQuiet(); };
        // A failed ASSERT returns from build alone, but googletest then skips the test body
        // because SetUp recorded a fatal failure.
        ASSERT_TRUE(shell.show(size));
        settle();
    }
    // What the test started runs out with the window and the container.
    void TearDown() override
    {
        // Work in flight finishes here while the window and container still exist. After that the
        // window goes, the engine lets go of the container, and the container is disposed;
        // disposing earlier would leave the engine pointing at a container that is already gone.
        // The settles in between let each step's queued work run out.
        settle();
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
        container->dispose();
        settle();
    }
    // Runs queued work without moving the virtual clock, so countdowns stand still until a test
    // calls advance.
    static void settle() { (void)settleUntilQuiet(); }
    // Returns an outcome shared with the running capture: done turns true when the sheet closes,
    // and value stays empty if it was dismissed. The place and method ids are fixed, which is why
    // the expected calls read "north-basin m-7".
    std::shared_ptr<Outcome> open(const Opening &o = {})
    {
        auto out = std::make_shared<Outcome>();
        // The sheet's task ends when the sheet closes, so waiting for it here would hang before
        // the test could type a key.
        fireAndForget(captureSheet<bool>(showVerifyCodeSheet(shell.branch(), o.channel, u"north-basin"_s, o.cooldownEndsAt,
                                                  o.destination, o.justAdded, u"m-7"_s, u"North Basin"_s, o.start),
                              out),
                      u"test"_s);
        settle();
        return out;
    }
    // Looked up afresh on each call because the model belongs to a sheet that may have closed. It
    // gives null when no sheet is found, so tests dereference it while the sheet is open.
    VerifyCodeSheetModel *model() const
    {
        QQuickItem *sheet = qml.item(u"verify-code-sheet"_s);
        return sheet ? sheet->property("model").value<VerifyCodeSheetModel *>() : nullptr;
    }
    // A hidden or absent item reads as an empty string, so matching a non-empty sentence also
    // proves that the item is visible.
    QString text(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }
    // Null when the button is not visible, which is what EXPECT_FALSE(button(...)) checks.
    QQuickItem *button(const QString &name) const { return qml.visibleItem(name); }
    // False for a missing button as well as for another variant, so a false result alone does not
    // prove that the button is on screen.
    bool primary(const QString &name) const
    {
        // KorvoButtonVariant.Primary is 0.
        return button(name) && button(name)->property("variant").toInt() == 0;
    }
    // Keys go to the window and land in whatever has the focus. toLatin1 turns characters outside
    // Latin-1 into zero, so keep the strings to plain ASCII.
    void type(const QString &keys)
    {
        for (const QChar c : keys)
            QTest::keyClick(qml.window.get(), c.toLatin1());
        settle();
    }
    // For keys that have no character of their own. Return and Enter are separate key codes in Qt,
    // and the tests use both.
    void press(Qt::Key key)
    {
        QTest::keyClick(qml.window.get(), key);
        settle();
    }
    // Empty when nothing has the focus, and also when the focused item has no object name.
    QString focusedName() const
    {
        QQuickItem *focused = qml.window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
    // Moves virtual time, then settles so that the effects of due timers have reached the sheet
    // before the next expectation reads it.
    void advance(qint64 ms)
    {
        clock->advance(ms);
        settle();
    }

    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    ModalShell shell{qml};
    // A fixed start in UTC keeps cooldown ends and countdown texts the same on whatever day and
    // machine the tests run.
    std::shared_ptr<VirtualClock> clock =
        std::make_shared<VirtualClock>(QDateTime(QDate(2026, 6, 10), QTime(9, 0), Qt::UTC));
    std::shared_ptr<FakeNotifyClient> client = std::make_shared<FakeNotifyClient>();
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

// Follows the whole path in one go: a local check of the code's shape, the call to the client, the
// result view and the value handed to the opener. A live method goes straight to "Done" with no
// routing offer.
TEST_F(VerifySheet, TypedCodeIsCheckedWithEnterAndTheResultCloses)
{
    client->methodAnswer = notifyMethod(u"m-7"_s, u"sms"_s, NotifyMethodState::live, u"+1 555 0100"_s);
    const auto out = open();
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(focusedName(), u"verify-code-field"_s) << "the code field has the focus when the sheet opens";
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Check your phone"_s);
    EXPECT_EQ(text(u"verify-intro"_s), u"We sent a 6-digit code to +1 555 0100."_s);
    EXPECT_TRUE(primary(u"verify-check"_s));
    EXPECT_FALSE(primary(u"verify-send"_s));
    EXPECT_TRUE(button(u"verify-send"_s)->isEnabled()) << "no cooldown";

    type(u"12a345"_s); // letters never enter the field
    EXPECT_EQ(model()->code(), u"12345"_s);
    // Five digits are in the field at this point, so the sheet answers by itself with an error
    // line.
    press(Qt::Key_Return);
    EXPECT_EQ(text(u"inline-error-text"_s), u"Enter the 6-digit code from your message."_s);
    EXPECT_TRUE(client->calls.isEmpty()) << "a malformed code is never sent";

    // The 6 completes the code that was left at 12345, which shows that the failed check did not
    // empty the field.
    type(u"67"_s); // the seventh digit is refused
    EXPECT_EQ(model()->code(), u"123456"_s);
    press(Qt::Key_Enter);
    EXPECT_EQ(client->calls, QStringList{u"verify north-basin m-7 123456"_s});
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Done"_s);
    EXPECT_EQ(text(u"verify-result-body"_s), u"Alarms at North Basin will now reach +1 555 0100."_s);
    EXPECT_FALSE(button(u"verify-route"_s));
    EXPECT_TRUE(primary(u"verify-close"_s));
    // A lower bound, because the exact number of reads is not what this test is about.
    EXPECT_GE(client->reads, 1) << "the setup is read again after the check";

    qml.click(u"verify-close"_s);
    settle();
    EXPECT_TRUE(out->done);
    EXPECT_EQ(out->value, std::optional<bool>(true));
}

// The field holds text while the call carries a number: "012345" goes out as 12345. The six-digit
// check therefore has to look at the text; counting the digits of the number would find five and
// refuse a good code.
TEST_F(VerifySheet, PastedCodeWithLeadingZeroIsSentAsItsNumber)
{
    client->methodAnswer = notifyMethod(u"m-7"_s, u"sms"_s, NotifyMethodState::live, u"+1 555 0100"_s);
    open();
    QGuiApplication::clipboard()->setText(u"012345"_s);
    // Sends the platform's own paste shortcut to the window, so it works because the code field
    // has the focus on opening.
    QTest::keySequence(qml.window.get(), QKeySequence::Paste);
    settle();
    EXPECT_EQ(model()->code(), u"012345"_s);
    qml.click(u"verify-check"_s);
    EXPECT_EQ(client->calls, QStringList{u"verify north-basin m-7 12345"_s});
}

TEST_F(VerifySheet, CooldownOf45Point7SecondsShows45AndEnablesSendAtZero)
{
    const QDateTime now = clock->nowUtc();
    open({.cooldownEndsAt = now.addMSecs(45'700), .justAdded = false});
    EXPECT_EQ(text(u"verify-countdown"_s), u"You can send a new code in 45s."_s);
    EXPECT_FALSE(button(u"verify-send"_s)->isEnabled());
    EXPECT_EQ(text(u"verify-intro"_s),
              u"We sent a 6-digit code to +1 555 0100. Until you enter it, alarms will not use this contact method."_s);
    advance(1000);
    EXPECT_EQ(text(u"verify-countdown"_s), u"You can send a new code in 44s."_s);
    advance(43'000);
    EXPECT_EQ(text(u"verify-countdown"_s), u"You can send a new code in 1s."_s);
    EXPECT_FALSE(button(u"verify-send"_s)->isEnabled());
    advance(1000); // 45.0 s: 0.7 s left, which counts as 0
    EXPECT_FALSE(qml.visibleItem(u"verify-countdown"_s));
    EXPECT_TRUE(button(u"verify-send"_s)->isEnabled());
    EXPECT_FALSE(model()->tickerRunning()) << "the ticker stops with the cooldown";
}

// An end that has already passed is treated like no cooldown at all: no line, no ticker, and Send
// is enabled at once.
TEST_F(VerifySheet, CooldownInThePastStartsNoTicker)
{
    open({.cooldownEndsAt = clock->nowUtc().addSecs(-5)});
    EXPECT_FALSE(qml.visibleItem(u"verify-countdown"_s));
    EXPECT_FALSE(model()->tickerRunning());
    EXPECT_TRUE(button(u"verify-send"_s)->isEnabled());
}

// One successful resend moves the sheet from its "nothing sent yet" state to the normal one: the
// title and intro change, the error goes, and the primary style passes from Send to Check.
TEST_F(VerifySheet, SendFailedStartThenASameCodeResend)
{
    // The receipt supplies both things checked after the click: the same-code notice and the new
    // cooldown, which starts at 30 seconds.
    client->resendAnswer = NotifyResendReceipt{true, clock->nowUtc().addSecs(30)};
    open({.channel = u"email"_s, .destination = u"ops@example.com"_s, .start = VerifyStart::sendFailed});
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Send a new code"_s);
    EXPECT_EQ(text(u"inline-error-text"_s), u"We could not send the code. Tap \"Send a new code\" to try again."_s);
    EXPECT_EQ(text(u"verify-intro"_s),
              u"ops@example.com is saved, but nothing has been sent to it yet. Send a new code, then type it in here."_s);
    EXPECT_TRUE(primary(u"verify-send"_s));
    EXPECT_FALSE(primary(u"verify-check"_s));

    qml.click(u"verify-send"_s);
    EXPECT_EQ(client->calls, QStringList{u"resend north-basin m-7"_s});
    EXPECT_EQ(text(u"verify-notice"_s),
              u"That's the same code as before \u2014 if the first message turns up, it still works."_s);
    EXPECT_FALSE(qml.visibleItem(u"inline-error-text"_s)) << "the error is cleared";
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Check your email"_s);
    EXPECT_EQ(text(u"verify-intro"_s), u"Type the 6-digit code we sent to ops@example.com."_s);
    EXPECT_TRUE(primary(u"verify-check"_s));
    EXPECT_EQ(text(u"verify-countdown"_s), u"You can send a new code in 30s."_s);
}

// A refused send leaves the title where it was, yet the sheet still takes over the cooldown that
// came with the refusal.
TEST_F(VerifySheet, NeedsNewCodeTextsAndAFailedSendKeepsSending)
{
    open({.start = VerifyStart::needsNewCode});
    EXPECT_EQ(text(u"verify-intro"_s),
              u"+1 555 0100 is switched off. If you texted STOP, text START to the same number first. Then send a new "
              u"code and type it in here."_s);
    // The empty third argument is the number of tries left, which means nothing for a send; the
    // time after it is when the cooldown ends.
    client->failure = notifyRefusal(u"cooldown"_s, u"Wait a moment before asking again."_s, std::nullopt,
                                    clock->nowUtc().addSecs(20));
    qml.click(u"verify-send"_s);
    EXPECT_EQ(text(u"inline-error-text"_s), u"Wait a moment before asking again."_s);
    EXPECT_EQ(text(u"verify-countdown"_s), u"You can send a new code in 20s."_s) << "the failure's cooldown counts";
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Send a new code"_s) << "a failed send does not count as sent";
    EXPECT_FALSE(model()->busy());
}

// The code is typed once and sent six times, so a refusal must leave it in the field.
TEST_F(VerifySheet, WrongCodesCountTheTriesLeft)
{
    open();
    // The count is added when it is above zero, with "try" for 1 and "tries" for 3, after the
    // message has been trimmed. Zero tries and too_many_attempts both give the fixed line, even
    // when the latter carries a count of 2. An expired code shows its message and ignores the
    // count.
    const QList<std::pair<std::exception_ptr, QString>> cases{
        {notifyRefusal(u"code_invalid"_s, u"  That code is wrong.  "_s, 1), u"That code is wrong. 1 try left."_s},
        {notifyRefusal(u"code_invalid"_s, u"That code is wrong."_s, 3), u"That code is wrong. 3 tries left."_s},
        {notifyRefusal(u"code_invalid"_s, u"That code is wrong."_s, 0),
         u"Too many tries. Send a new code to start again."_s},
        {notifyRefusal(u"code_invalid"_s, u"That code is wrong."_s), u"That code is wrong."_s},
        {notifyRefusal(u"too_many_attempts"_s, u"Locked."_s, 2), u"Too many tries. Send a new code to start again."_s},
        {notifyRefusal(u"code_expired"_s, u"That code has expired."_s, 2), u"That code has expired."_s},
    };
    type(u"111111"_s);
    for (const auto &[failure, line] : cases) {
        client->failure = failure;
        press(Qt::Key_Return);
        EXPECT_EQ(text(u"inline-error-text"_s), line);
        EXPECT_FALSE(model()->busy());
    }
    // Equal sizes prove that each Enter reached the client, including those after a "Too many
    // tries" line: the sheet does not lock itself.
    EXPECT_EQ(client->calls.size(), cases.size());
}

// A silent method passed its check but is not in use, so the result view makes routing the primary
// action. Routing is a second write, and its live answer turns the same view into "Done".
TEST_F(VerifySheet, SilentResultOffersRoutingThenShowsDone)
{
    client->methodAnswer = notifyMethod(u"m-7"_s, u"sms"_s, NotifyMethodState::silent, u"+1 555 0100"_s);
    const auto out = open();
    type(u"222222"_s);
    qml.click(u"verify-check"_s);
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Checked, but not in use"_s);
    EXPECT_TRUE(primary(u"verify-route"_s));
    EXPECT_FALSE(primary(u"verify-close"_s));

    client->methodAnswer.state = NotifyMethodState::live;
    // Holding the answer keeps the write in flight long enough to see the busy state and the
    // disabled Close button.
    client->hold();
    qml.click(u"verify-route"_s);
    EXPECT_TRUE(model()->busy());
    EXPECT_FALSE(button(u"verify-close"_s)->isEnabled());
    client->release();
    settle();
    EXPECT_EQ(client->calls.last(), u"rules north-basin m-7 [0] -"_s);
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Done"_s);
    EXPECT_FALSE(button(u"verify-route"_s));
    // With the routing button gone, a single Tab reaches Close, and Space then presses it as a
    // keyboard user would.
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), u"verify-close"_s);
    press(Qt::Key_Space);
    EXPECT_EQ(out->value, std::optional<bool>(true));
}

// With the tests that press Close, this covers the three ways out: Close gives true, "Not now"
// gives false and Escape gives no value. Callers can tell a refusal from a dismissal.
TEST_F(VerifySheet, NotNowAndEscapeAndTabOrder)
{
    auto out = open();
    // From the code field: the buttons in order.
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), u"verify-not-now"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), u"verify-send"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), u"verify-check"_s);
    // The focus is on the Check button here, so Escape does not depend on the code field having
    // it.
    press(Qt::Key_Escape);
    EXPECT_TRUE(out->done);
    EXPECT_FALSE(out->value) << "Escape dismisses: none";

    out = open();
    qml.hover(button(u"verify-not-now"_s));
    EXPECT_TRUE(button(u"verify-not-now"_s)->property("hovered").toBool());
    qml.click(u"verify-not-now"_s);
    EXPECT_EQ(out->value, std::optional<bool>(false));
}

// A plain exception has no sentence meant for the user. Its text "decoder broke" goes unseen, a
// generic line takes its place, and the error is reported under the context "notify-verify".
TEST_F(VerifySheet, AFailureThatIsNotARefusalClearsBusyShowsAGenericLineAndIsReported)
{
    RecordingReporter reporter;
    open();
    type(u"333333"_s);
    client->failure = std::make_exception_ptr(std::runtime_error("decoder broke"));
    press(Qt::Key_Return);
    EXPECT_FALSE(model()->busy());
    EXPECT_TRUE(button(u"verify-check"_s)->isEnabled());
    EXPECT_EQ(text(u"inline-error-text"_s), u"Something went wrong. Try again in a moment."_s);
    EXPECT_EQ(reporter.contexts(), QStringList{u"notify-verify"_s});

    // The user may try again.
    client->methodAnswer = notifyMethod(u"m-7"_s, u"sms"_s, NotifyMethodState::live, u"+1 555 0100"_s);
    // This succeeds without clearing the failure set above, so the fake uses a failure for one
    // call. The typed code is still in the field as well.
    press(Qt::Key_Return);
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Done"_s);
}

// The refusal comes before the client is reached, so no call is recorded and busy does not stay
// on.
TEST_F(VerifySheet, ViewAsWithActionsOffShowsTheRefusalAndSendsNothing)
{
    // Opened from the contact methods while already viewing as someone.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo Lind"_s));
    settle();
    open({.cooldownEndsAt = std::nullopt, .start = VerifyStart::needsNewCode});
    qml.click(u"verify-send"_s);
    EXPECT_EQ(text(u"inline-error-text"_s),
              u"You're viewing as Bo Lind \u2014 actions are off while viewing as someone. Turn them on in Settings "
              u"\u203A Admin tools."_s);
    EXPECT_TRUE(client->calls.isEmpty());
    EXPECT_FALSE(model()->busy());
}

// Viewing with actions on rules out the view-as refusal as the cause: the sheet closes because the
// identity changed.
TEST_F(VerifySheet, IdentityChangeWhileOpenClosesTheSheetAndDropsTheAnswer)
{
    client->methodAnswer = notifyMethod(u"m-7"_s, u"sms"_s, NotifyMethodState::live, u"+1 555 0100"_s);
    const auto out = open({.cooldownEndsAt = clock->nowUtc().addSecs(40)});
    type(u"444444"_s);
    // The check must still be unanswered when the identity changes, so that its answer finds no
    // sheet.
    client->hold();
    press(Qt::Key_Return);
    ASSERT_TRUE(model()->busy());

    // An administrator starts viewing as someone else with actions on.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo Lind"_s, true));
    settle();
    EXPECT_TRUE(out->done);
    EXPECT_FALSE(out->value) << "closed without a result";
    EXPECT_TRUE(shell.routes().isEmpty());

    client->release(); // the old identity's answer arrives after the sheet went
    // Sixty seconds run past the 40-second cooldown, so a ticker that outlived the sheet would
    // have had time to fire.
    advance(60'000);
    EXPECT_EQ(client->calls, QStringList{u"verify north-basin m-7 444444"_s}) << "nothing more is sent";
    EXPECT_EQ(clock->pendingTimers(), 0) << "no ticker left behind";
}

// Takes the entry view with an error and the result view, in both sizes and three appearances. The
// clock does not move, so the countdown is the same in each entry picture.
TEST_F(VerifySheet, Pictures)
{
    const QDateTime now = clock->nowUtc();
    for (const QSize size : {QSize(420, 820), QSize(1100, 760)}) {
        shell.show(size);
        settle();
        // Used up by the first Enter, which gives the error picture. The second Enter then gets
        // methodAnswer and reaches the result view with the same typed code.
        client->failure = notifyRefusal(u"code_invalid"_s, u"That code is wrong."_s, 2);
        open({.cooldownEndsAt = now.addSecs(38)});
        type(u"123456"_s);
        press(Qt::Key_Return);
        const QString w = QString::number(size.width());
        qml.picture(u"notify-verify"_s, u"entry-"_s + w + u"-light"_s, ds::AppearanceMode::light);
        qml.picture(u"notify-verify"_s, u"entry-"_s + w + u"-dark"_s, ds::AppearanceMode::dark);
        qml.picture(u"notify-verify"_s, u"entry-"_s + w + u"-contrast"_s, ds::AppearanceMode::highContrast);
        client->methodAnswer = notifyMethod(u"m-7"_s, u"sms"_s, NotifyMethodState::silent, u"+1 555 0100"_s);
        press(Qt::Key_Return);
        qml.picture(u"notify-verify"_s, u"result-"_s + w + u"-light"_s, ds::AppearanceMode::light);
        qml.picture(u"notify-verify"_s, u"result-"_s + w + u"-dark"_s, ds::AppearanceMode::dark);
        qml.picture(u"notify-verify"_s, u"result-"_s + w + u"-contrast"_s, ds::AppearanceMode::highContrast);
        // Closes the sheet so that the next size does not open a second one on top of it.
        press(Qt::Key_Escape);
    }
}

// Where the sheets meet the setup: an sms number added through the add
// sheet, its code checked in the verify sheet, and alarms routed to it.
TEST_F(VerifySheet, AddTextThenVerifyThenRouteNow)
{
    NotifyChannel sms;
    sms.channel = u"sms"_s;
    sms.available = true;
    sms.fieldId = u"phone"_s;
    sms.inputType = u"tel"_s;
    client->self.unknown = false;
    client->self.reachable = false;
    client->self.channels = {sms};
    // The id has to be m-7, because open always passes that one to the verify sheet.
    client->addAnswer = NotifyAddReceipt{u"m-7"_s, true, clock->nowUtc().addSecs(60)};
    // Keeps the setup provider listened to for the whole test, so the reads after the writes can
    // be counted at the end.
    Subscription watch = container->listen(selfNotifyProvider(u"north-basin"_s), [](const AsyncValue<NotifySelf> &) {});
    settle();

    auto added = std::make_shared<SheetOutcome<NotifyMethodDraft>>();
    fireAndForget(captureSheet<NotifyMethodDraft>(
                      showAddMethodSheet(shell.branch(), sms, client->self, u"North Basin"_s), added),
                  u"test"_s);
    settle();
    type(u"5550100"_s);
    press(Qt::Key_Return);
    press(Qt::Key_Return); // the name keeps "Cell"
    ASSERT_TRUE(added->value);

    SelfNotify &notify = container->read(selfNotifyProvider(u"north-basin"_s).notifier());
    // The add sheet returns just a draft, so the test does the write that follows it. waitFor runs
    // the event loop until the task is done.
    const NotifyAddReceipt receipt = QCoro::waitFor(notify.addMethod(u"sms"_s, added->value->label, added->value->value));
    const auto verified = open({.cooldownEndsAt = receipt.cooldownEndsAt,
                                .destination = added->value->value,
                                .start = receipt.verificationSent ? VerifyStart::codeSent : VerifyStart::sendFailed});
    EXPECT_EQ(text(u"verify-intro"_s), u"We sent a 6-digit code to 5550100."_s);
    EXPECT_EQ(text(u"verify-countdown"_s), u"You can send a new code in 60s."_s);

    // Silent first, so that the routing offer appears; the state turns live before the click that
    // routes it.
    client->methodAnswer = notifyMethod(u"m-7"_s, u"sms"_s, NotifyMethodState::silent, u"5550100"_s);
    type(u"654321"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(qml.visibleItem(u"verify-route"_s));
    client->methodAnswer.state = NotifyMethodState::live;
    qml.click(u"verify-route"_s);
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Done"_s);
    qml.click(u"verify-close"_s);
    EXPECT_EQ(verified->value, std::optional<bool>(true));
    EXPECT_EQ(client->calls, (QStringList{u"add north-basin sms Cell 5550100"_s, u"verify north-basin m-7 654321"_s,
                                          u"rules north-basin m-7 [0] -"_s}));
    EXPECT_GE(client->reads, 4) << "the first read and one after each of the three writes";
    watch.close();
}

// The method goes (removed from another view) while its code check is on
// its way: the backend's refusal shows, busy ends, and the setup read
// afterwards no longer lists it.
TEST_F(VerifySheet, MethodRemovedBeforeTheVerifyAnswer)
{
    client->self.unknown = false;
    client->self.reachable = true;
    client->self.methods = {notifyMethod(u"m-7"_s, u"sms"_s, NotifyMethodState::unverified, u"+1 555 0100"_s)};
    Subscription watch = container->listen(selfNotifyProvider(u"north-basin"_s), [](const AsyncValue<NotifySelf> &) {});
    settle();
    open();
    type(u"777777"_s);
    client->hold();
    press(Qt::Key_Return);
    ASSERT_TRUE(model()->busy());

    SelfNotify &notify = container->read(selfNotifyProvider(u"north-basin"_s).notifier());
    QCoro::waitFor(notify.deleteMethod(u"m-7"_s));
    // Set after the delete has finished, so the delete cannot use it up; the held check meets it
    // on release. The delete itself must complete during the hold, or waitFor would not return.
    client->failure = notifyRefusal(u"not_found"_s, u"That contact method no longer exists."_s);
    client->release();
    settle();
    EXPECT_FALSE(model()->busy());
    EXPECT_EQ(text(u"inline-error-text"_s), u"That contact method no longer exists."_s);
    const AsyncValue<NotifySelf> state = container->read(selfNotifyProvider(u"north-basin"_s));
    ASSERT_TRUE(state.valueOrNull());
    EXPECT_TRUE(state.valueOrNull()->methods.isEmpty());
    watch.close();
}
