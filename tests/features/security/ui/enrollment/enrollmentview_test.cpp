// The set-up flow and the phone sheet in a real window: their modal
// answers, the wiring of their buttons, and a picture of every step and
// form in the dark and light appearances.
#include "enrollmentfixture.h"

#include "clock/virtualclock.h"
#include "modal/modalshell.h"
#include "qml/qmlfixture.h"

#include "ui/modal/korvomodalroute.h"
#include "ui/viewmodel/containerscope.h"
#include "design_system/theme/fernlo.h"
#include "features/security/ui/enrollment/enrollmentflowmodel.h"
#include "features/security/ui/enrollment/phoneverifysheetmodel.h"
#include "features/security/ui/enrollment/showenrollmentflow.h"
#include "features/security/ui/enrollment/showphoneverifysheet.h"
#include "features/stepup/ui/codeentrymodel.h"

#include <QQuickItem>
#include <QTest>


using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;
using korvo::ds::AppearanceMode;
using korvo::modal::KorvoModalRoute;

namespace {

using Step = EnrollmentFlowModel::Step;

// Opens the set-up flow and the phone sheet in a real window and works them by clicks, keys and
// direct calls on their models, with a scripted server and a virtual clock behind them. A test
// calls show() first, which replaces container and window, then opens a modal over branch() and
// finds its model with modelInRoute(). That model is looked up under the root of the last route,
// so its pointer has to be fetched again after each new modal or show(). snap() settles the window
// and saves one picture per step and appearance.
class EnrollmentView : public EnrollmentFixture {
protected:
    void SetUp() override
    {
        EnrollmentFixture::SetUp();
        // Must come before a test opens a model, so that waits are counted on this clock and not
        // in real time.
        clock.installAsDefault(); // the code entry's wait runs on it
        qml.settler = [] { settle(); };
    }
    void TearDown() override
    {
        // Items and window go first and the engine then lets go of the container, so no QML is
        // left holding it when the base class tears down.
        qml.clear();
        qml.window.reset();
        settle();
        attachContainer(&qml.engine, nullptr);
        EnrollmentFixture::TearDown();
    }

    // A fresh container behind a fresh window of `size` holding a modal host.
    void show(QSize size, AppearanceMode mode = AppearanceMode::dark)
    {
        // Makes show() usable several times in one test: the old content goes before the container
        // it was reading from is disposed.
        qml.clear();
        settle();
        if (container)
            container->dispose();
        settle();
        start();
        // The engine gets a plain pointer and does not own the container, so start() has to come
        // before and TearDown() has to detach it again.
        attachContainer(&qml.engine, container.get());
        // Leaves show() early when no window came up, since the next line needs the item shown.
        ASSERT_TRUE(shell.show(size));
        ds::Fernlo::of(qml.shown())->setAppearance(mode);
    }
    [[nodiscard]] QQuickItem *branch() const { return shell.branch(); }
    [[nodiscard]] KorvoModalRoute *route() const
    {
        // The last route listed is taken as the one on top; with no modal open the answer is null.
        const QList<KorvoModalRoute *> routes = shell.routes();
        return routes.isEmpty() ? nullptr : routes.last();
    }
    template<typename T>
    [[nodiscard]] T *modelInRoute() const
    {
        KorvoModalRoute *r = route();
        // Null when there is no route, no root or no child of type T, so callers assert the
        // pointer before using it.
        return r && r->root() ? r->root()->findChild<T *>() : nullptr;
    }
    [[nodiscard]] QQuickItem *item(const QString &name) const { return qml.item(name); }
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        // An item that exists but is hidden fails here by name, before a click could land on
        // something else.
        ASSERT_TRUE(target && target->isVisible()) << name.toStdString();
        qml.click(target);
    }
    void snap(const QString &name, AppearanceMode mode)
    {
        settle();
        // "enrollment-why" in the dark appearance becomes "enrollment-why-dark", so the two rounds
        // do not overwrite each other.
        qml.picture(u"enrollment-renders"_s, name + (mode == AppearanceMode::dark ? u"-dark"_s : u"-light"_s));
    }

    // Members are destroyed in reverse order: the shell, which refers to qml, goes first and the
    // clock last.
    VirtualClock clock;
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    ModalShell shell{qml};
};

TEST_F(EnrollmentView, CancelAndDismissalBothAnswerFalse)
{
    show(QSize(900, 700));
    // Passing true opens the flow at the passkey step; without it the flow begins one step earlier
    // and needs proceed().
    Future<bool> cancelled = Future<bool>::fromTask(showEnrollmentFlow(branch(), true));
    EnrollmentFlowModel *flow = modelInRoute<EnrollmentFlowModel>();
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->step(), Step::Passkey);
    waitFor([&] { return flow->createEnabled(); });
    click(u"enrollment-passkey-secondary"_s); // "Cancel"
    waitFor([&] { return cancelled.isSettled(); });
    EXPECT_FALSE(cancelled.value());

    // A passkey made, then the modal dismissed in the backup step.
    Future<bool> dismissed = Future<bool>::fromTask(showEnrollmentFlow(branch(), true));
    flow = modelInRoute<EnrollmentFlowModel>();
    ASSERT_TRUE(flow);
    // Waits for the seeded name too, since the typing below adds to it.
    waitFor([&] { return flow->createEnabled() && flow->seeded(); });
    // What is typed in the field is the name the model holds.
    click(u"enrollment-passkey-name"_s);
    // End puts the cursor behind the seeded "Ana's laptop", so the space and the 2 are appended
    // and not typed into the middle.
    QTest::keyClick(qml.window.get(), Qt::Key_End);
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    QTest::keyClick(qml.window.get(), Qt::Key_2);
    EXPECT_EQ(flow->name(), u"Ana's laptop 2"_s);
    click(u"enrollment-create"_s);
    waitFor([&] { return flow->step() == Step::Backup; });
    EXPECT_TRUE(flow->created());
    route()->dismiss();
    waitFor([&] { return dismissed.isSettled(); });
    // False means the flow was not finished, not that no passkey exists: created() was already
    // true.
    EXPECT_FALSE(dismissed.value());
    // One request over both flows, so the cancelled one made no passkey.
    EXPECT_EQ(sent("POST", u"/me/security/passkeys"_s).size(), 1);
}

TEST_F(EnrollmentView, PhoneSheetTurnsIntoTheCodeEntryAndClosesTrueOnceVerified)
{
    show(QSize(900, 700));
    Future<bool> verified = Future<bool>::fromTask(showPhoneVerifySheet(branch(), u"+44 •••• 12"_s));
    auto *sheet = modelInRoute<PhoneVerifySheetModel>();
    ASSERT_TRUE(sheet);
    // Nothing is pressed to get here: opening the sheet sends the first code by itself.
    waitFor([&] { return sheet->sent(); });
    settle();
    QQuickItem *message = item(u"code-entry-message"_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->property("text").toString(), u"Type the 6-digit code we sent to +44 •••• 12."_s);
    auto *entry = modelInRoute<CodeEntryModel>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->cooldownSeconds(), 30); // the send answer's wait
    // 12,000 ms on the virtual clock take 30 seconds down to 18 without the test waiting.
    clock.advance(12'000);
    EXPECT_EQ(entry->cooldownSeconds(), 18);
    entry->setCode(u"123456"_s);
    // The code goes from the entry's model through the sheet to the server, and its acceptance
    // closes the modal with true.
    entry->verify();
    waitFor([&] { return verified.isSettled(); });
    EXPECT_TRUE(verified.value());
    EXPECT_EQ(sent("POST", u"/me/security/phone/verify"_s).size(), 1);
}

TEST_F(EnrollmentView, RendersEveryStepAndBothPhoneForms)
{
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // An unverified phone and an email give the backup step its content; set before show() so
        // that the fresh container reads it.
        overviewBody = R"({"phone":{"masked":"+44 •••• 12","verified":false},"email":{"masked":"a•••@plant.test"}})";
        bridge->available = true;
        show(QSize(900, 700), mode);
        (void)Future<bool>::fromTask(showEnrollmentFlow(branch()));
        EnrollmentFlowModel *flow = modelInRoute<EnrollmentFlowModel>();
        ASSERT_TRUE(flow);
        snap(u"enrollment-why"_s, mode);
        flow->proceed();
        waitFor([&] { return flow->createEnabled() && flow->seeded(); });
        snap(u"enrollment-passkey"_s, mode);
        // An empty name stops the creation at the passkey step, which is the state the error
        // picture shows.
        flow->setName(QString());
        flow->createPasskey();
        snap(u"enrollment-passkey-error"_s, mode);
        flow->setName(u"Ana's laptop"_s);
        flow->createPasskey();
        waitFor([&] { return flow->step() == Step::Backup; });
        // The step can be reached while the overview is still loading; the picture waits for the
        // loaded contents.
        waitFor([&] { return !container->read(securityOverviewProvider).isLoading(); });
        snap(u"enrollment-backup"_s, mode);
        flow->toDone();
        snap(u"enrollment-done"_s, mode);
        route()->dismiss();

        // Without an authenticator the flow opened at the passkey step turns to its unavailable
        // state, shot here in a narrow window.
        bridge->available = false;
        show(QSize(420, 760), mode);
        (void)Future<bool>::fromTask(showEnrollmentFlow(branch(), true));
        flow = modelInRoute<EnrollmentFlowModel>();
        ASSERT_TRUE(flow);
        waitFor([&] { return flow->passkeyUnavailable(); });
        snap(u"enrollment-unavailable-sheet"_s, mode);
        route()->dismiss();

        show(QSize(900, 700), mode);
        // The first send's answer waits at the server while the sheet is shot.
        server.enqueue("POST", u"/me/security/phone/verify/send"_s, json(R"({"sent":false})"));
        // Keeps sending() true for as long as the picture takes, which a fixed delay could not
        // promise.
        server.setHoldAnswers(true);
        (void)Future<bool>::fromTask(showPhoneVerifySheet(branch(), u"+44 •••• 12"_s));
        auto *sheet = modelInRoute<PhoneVerifySheetModel>();
        ASSERT_TRUE(sheet);
        snap(u"phone-sending"_s, mode);
        // The hold is lifted before the waiting answer is released, so the answer to sendAgain()
        // below is not held as well.
        server.setHoldAnswers(false);
        server.releaseHeld();
        waitFor([&] { return !sheet->sending(); });
        snap(u"phone-not-sent"_s, mode);
        // The one queued answer is used up, so this request gets the fixture's usual answer, which
        // reports a code sent.
        sheet->sendAgain();
        waitFor([&] { return sheet->sent(); });
        snap(u"phone-code-entry"_s, mode);
        route()->dismiss();
    }
}

} // namespace
