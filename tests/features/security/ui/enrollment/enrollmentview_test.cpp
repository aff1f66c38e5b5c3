// The set-up flow and the phone sheet in a real window: their modal
// answers, the wiring of their buttons, and a picture of every step and
// form in the dark and light appearances.
#include "enrollmentfixture.h"

#include "clock/virtualclock.h"

#include "ui/modal/korvomodalroute.h"
#include "ui/modal/modalhost.h"
#include "ui/viewmodel/containerscope.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/theme/fernlo.h"
#include "features/security/ui/enrollment/enrollmentflowmodel.h"
#include "features/security/ui/enrollment/phoneverifysheetmodel.h"
#include "features/security/ui/enrollment/showenrollmentflow.h"
#include "features/security/ui/enrollment/showphoneverifysheet.h"
#include "features/stepup/ui/codeentrymodel.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>


using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;
using korvo::ds::AppearanceMode;
using korvo::modal::KorvoModalRoute;
using korvo::modal::ModalHost;

namespace {

using Step = EnrollmentFlowModel::Step;

QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

class EnrollmentView : public EnrollmentFixture {
protected:
    static void SetUpTestSuite() { ds::registerDesignSystemFonts(); }

    void SetUp() override
    {
        EnrollmentFixture::SetUp();
        clock.installAsDefault(); // the code entry's wait runs on it
        engine.addImportPath(u"qrc:/qt/qml"_s);
        auto *motion = new ds::KorvoMotionSettings(&engine);
        motion->setReduceMotion(true);
        ds::KorvoMotionSettings::install(&engine, motion);
    }
    void TearDown() override
    {
        shell.reset();
        window.reset();
        settle();
        attachContainer(&engine, nullptr);
        EnrollmentFixture::TearDown();
    }

    // A fresh container behind a fresh window of `size` holding a modal host.
    void show(QSize size, AppearanceMode mode = AppearanceMode::dark)
    {
        shell.reset();
        window.reset();
        if (container)
            container->dispose();
        start();
        attachContainer(&engine, container.get());
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.Modal\n"
                          "Rectangle { color: Fernlo.scaffoldBackground\n"
                          "  Item { objectName: \"branch\"; width: 10; height: 10 }\n"
                          "  ModalHost { anchors.fill: parent } }",
                          QUrl(u"qrc:/test/shell.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        shell.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(shell);
        shell->setParentItem(window->contentItem());
        shell->setSize(size);
        ds::Fernlo::of(shell.get())->setAppearance(mode);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    [[nodiscard]] QQuickItem *branch() const { return findNamed(shell.get(), u"branch"_s); }
    [[nodiscard]] KorvoModalRoute *route() const
    {
        const QList<KorvoModalRoute *> routes = ModalHost::of(branch())->routes();
        return routes.isEmpty() ? nullptr : routes.last();
    }
    template<typename T>
    [[nodiscard]] T *modelInRoute() const
    {
        KorvoModalRoute *r = route();
        return r && r->root() ? r->root()->findChild<T *>() : nullptr;
    }
    [[nodiscard]] QQuickItem *item(const QString &name) const { return findNamed(window->contentItem(), name); }
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_TRUE(target && target->isVisible()) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
        settle();
    }
    void snap(const QString &name, AppearanceMode mode)
    {
        settle();
        const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/enrollment-renders"_s;
        ASSERT_TRUE(QDir().mkpath(dir));
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString file =
            u"%1/%2-%3.png"_s.arg(dir, name, mode == AppearanceMode::dark ? u"dark"_s : u"light"_s);
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }

    VirtualClock clock;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> shell;
};

TEST_F(EnrollmentView, CancelAndDismissalBothAnswerFalse)
{
    show(QSize(900, 700));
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
    waitFor([&] { return flow->createEnabled() && flow->seeded(); });
    // What is typed in the field is the name the model holds.
    click(u"enrollment-passkey-name"_s);
    QTest::keyClick(window.get(), Qt::Key_End);
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTest::keyClick(window.get(), Qt::Key_2);
    EXPECT_EQ(flow->name(), u"Ana's laptop 2"_s);
    click(u"enrollment-create"_s);
    waitFor([&] { return flow->step() == Step::Backup; });
    EXPECT_TRUE(flow->created());
    route()->dismiss();
    waitFor([&] { return dismissed.isSettled(); });
    EXPECT_FALSE(dismissed.value());
    EXPECT_EQ(sent("POST", u"/me/security/passkeys"_s).size(), 1);
}

TEST_F(EnrollmentView, PhoneSheetTurnsIntoTheCodeEntryAndClosesTrueOnceVerified)
{
    show(QSize(900, 700));
    Future<bool> verified = Future<bool>::fromTask(showPhoneVerifySheet(branch(), u"+44 •••• 12"_s));
    auto *sheet = modelInRoute<PhoneVerifySheetModel>();
    ASSERT_TRUE(sheet);
    waitFor([&] { return sheet->sent(); });
    settle();
    QQuickItem *message = item(u"code-entry-message"_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->property("text").toString(), u"Type the 6-digit code we sent to +44 •••• 12."_s);
    auto *entry = modelInRoute<CodeEntryModel>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->cooldownSeconds(), 30); // the send answer's wait
    clock.advance(12'000);
    EXPECT_EQ(entry->cooldownSeconds(), 18);
    entry->setCode(u"123456"_s);
    entry->verify();
    waitFor([&] { return verified.isSettled(); });
    EXPECT_TRUE(verified.value());
    EXPECT_EQ(sent("POST", u"/me/security/phone/verify"_s).size(), 1);
}

TEST_F(EnrollmentView, RendersEveryStepAndBothPhoneForms)
{
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
        SCOPED_TRACE(static_cast<int>(mode));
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
        flow->setName(QString());
        flow->createPasskey();
        snap(u"enrollment-passkey-error"_s, mode);
        flow->setName(u"Ana's laptop"_s);
        flow->createPasskey();
        waitFor([&] { return flow->step() == Step::Backup; });
        waitFor([&] { return !container->read(securityOverviewProvider).isLoading(); });
        snap(u"enrollment-backup"_s, mode);
        flow->toDone();
        snap(u"enrollment-done"_s, mode);
        route()->dismiss();

        bridge->available = false;
        show(QSize(420, 760), mode);
        (void)Future<bool>::fromTask(showEnrollmentFlow(branch(), true));
        flow = modelInRoute<EnrollmentFlowModel>();
        ASSERT_TRUE(flow);
        waitFor([&] { return flow->passkeyUnavailable(); });
        snap(u"enrollment-unavailable-sheet"_s, mode);
        route()->dismiss();

        show(QSize(900, 700), mode);
        ScriptedResponse slow = json(R"({"sent":false})");
        slow.delayMs = 300;
        server.enqueue("POST", u"/me/security/phone/verify/send"_s, slow);
        (void)Future<bool>::fromTask(showPhoneVerifySheet(branch(), u"+44 •••• 12"_s));
        auto *sheet = modelInRoute<PhoneVerifySheetModel>();
        ASSERT_TRUE(sheet);
        snap(u"phone-sending"_s, mode);
        waitFor([&] { return !sheet->sending(); });
        snap(u"phone-not-sent"_s, mode);
        sheet->sendAgain();
        waitFor([&] { return sheet->sent(); });
        snap(u"phone-code-entry"_s, mode);
        route()->dismiss();
    }
}

} // namespace
