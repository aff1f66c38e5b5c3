// Snack bars shown by the window's modal host.
#include "modalfixture.h"

#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "design_system/theme/fernlo.h"
#include "modalhost.h"
#include "modalopeners.h"
#include "snackbar.h"
#include "ui/viewmodel/containerscope.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlProperty>

using namespace Qt::StringLiterals;
using namespace korvo::modal;
using korvo::modal::test::ModalFixture;

namespace {

// Time moves only when a test advances the clock. The constructor makes it the process default
// before the test body builds a shell, so bars shown later are timed by it.
class SnackBar : public ModalFixture
{
protected:
    SnackBar() { clock.installAsDefault(); }

    // A host without a snack bar object counts as not shown. Call it after showShell(), because it
    // looks the host up from branch().
    [[nodiscard]] bool barShown() const
    {
        QObject *popup = ModalHost::of(branch())->snackBar();
        return popup && popup->property("visible").toBool();
    }

    korvo::testing::VirtualClock clock;
};

// A window whose engine has a container with its own clock; the process
// default stays the system's.
class SnackBarInContainer : public ModalFixture
{
protected:
    SnackBarInContainer() { korvo::attachContainer(&qml.engine, &container); }
    // The container is a member here while the engine belongs to the base and outlives it, so the
    // engine has to let go of the container before the members are destroyed.
    ~SnackBarInContainer() override { korvo::attachContainer(&qml.engine, nullptr); }

    // Keep this above container: members are built in the order they are declared, and the
    // container's initializer uses the clock.
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    korvo::ProviderContainer container{std::vector<korvo::Override>{korvo::overrideClock(clock)}};
};

} // namespace

TEST_F(SnackBar, ShowsPlainTextAtTheBottomForFourSecondsAndANewerMessageStartsAgain)
{
    showShell(QSize(900, 600));
    showSnackBar(branch(), u"<b>Passkey</b> removed"_s);
    settle();
    ASSERT_TRUE(barShown());
    QQuickItem *text = item(u"korvo-snackbar-text"_s);
    ASSERT_TRUE(text);
    ASSERT_TRUE(shown(text));
    // The tags must come through as typed characters; a message is never read as markup.
    EXPECT_EQ(text->property("text").toString(), u"<b>Passkey</b> removed"_s);
    EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
    QQuickItem *bar = item(u"korvo-snackbar"_s);
    // Accessible is an attached type, so its name is resolved through the bar's own QML context,
    // which a plain property() call would not do.
    EXPECT_EQ(QQmlProperty(bar, u"Accessible.role"_s, qmlContext(bar)).read().toInt(), QAccessible::AlertMessage);
    const QRectF rect = sceneRect(bar);
    // 450 is the middle of the 900 wide window.
    EXPECT_NEAR(rect.center().x(), 450, 1);
    EXPECT_GT(rect.top(), 500) << "at the bottom of the window";
    EXPECT_LE(rect.width(), kSnackBarMaxWidth);

    // The second message comes at 3000 and is checked at 6000, well past the first one's end at
    // 4000. It closes after 1000 more, 4000 after it was shown.
    clock.advance(3000);
    showSnackBar(branch(), u"Passkey renamed"_s); // from QML: KorvoModal.showSnackBar(item, text)
    clock.advance(3000);
    settle();
    ASSERT_TRUE(barShown()) << "the newer message gets its own four seconds";
    EXPECT_EQ(text->property("text").toString(), u"Passkey renamed"_s);
    clock.advance(1000);
    settle();
    EXPECT_FALSE(barShown());
}

TEST_F(SnackBar, ShowsOverAnOpenDialogWithoutTakingItsFocus)
{
    showShell(QSize(900, 600));
    openAdaptiveModal(branch(), component(u"KorvoModalBody { title: \"Pump 3\" }"_s));
    settle();
    // Taken once the dialog has settled, so it is the dialog's focus that is compared after the
    // bar appears.
    QQuickItem *focused = qml.window->activeFocusItem();
    QQmlComponent caller(&qml.engine);
    caller.setData("import QtQuick\nimport Korvo.Modal\nItem { id: caller; function say(t) { KorvoModal.showSnackBar(caller, t) } }",
                   QUrl(u"qrc:/test/caller.qml"_s));
    // Owned here, because setParentItem() sets the visual parent only and does not pass on
    // ownership.
    std::unique_ptr<QQuickItem> from(qobject_cast<QQuickItem *>(caller.create()));
    ASSERT_TRUE(from);
    // Puts the caller in the window. say() hands over the caller itself, and the bar's window is
    // found from that item.
    from->setParentItem(branch());
    QMetaObject::invokeMethod(from.get(), "say", Q_ARG(QVariant, u"Code sent"_s));
    settle();
    ASSERT_TRUE(barShown());
    EXPECT_EQ(qml.window->activeFocusItem(), focused);
    // The bar is not a route of its own, so the dialog is still the only one.
    EXPECT_EQ(routes().size(), 1);
    const QImage image = qml.window->grabWindow();
    const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/modal-renders"_s;
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(image.save(dir + u"/snackbar-over-dialog.png"_s));
    from.reset();
}

TEST_F(SnackBar, WithoutAWindowNothingIsShown)
{
    // There is nothing to expect here: the test passes when both calls return without a crash.
    QQuickItem loose;
    showSnackBar(&loose, u"Saved"_s); // no window, no engine: a warning only
    showSnackBar(nullptr, u"Saved"_s);
}

TEST_F(SnackBarInContainer, ClosesOnTheContainersClock)
{
    showShell(QSize(900, 600));
    showSnackBar(branch(), u"Passkey removed"_s);
    settle();
    QObject *popup = ModalHost::of(branch())->snackBar();
    ASSERT_TRUE(popup && popup->property("visible").toBool());
    // Stopping one millisecond short and then adding it pins the close to exactly
    // kSnackBarDurationMs. Only the container's clock moves, so a bar timed by the process default
    // would still be open at the end.
    clock->advance(kSnackBarDurationMs - 1);
    settle();
    EXPECT_TRUE(popup->property("visible").toBool());
    clock->advance(1);
    settle();
    EXPECT_FALSE(popup->property("visible").toBool());
}

TEST_F(SnackBar, AnActionStaysUntilPressedOrDismissedAndRunsOnce)
{
    showShell(QSize(900, 600));
    int runs = 0;
    const SnackBarMessenger messenger(branch());
    // Makes a new action for each show(). All of them count into the same runs, so a press that
    // ran twice or a dismissal that ran at all would show in the total.
    const auto undo = [&] { return SnackBarAction{u"Undo"_s, [&runs] { ++runs; }}; };
    messenger.show(u"Cover booked"_s, undo());
    settle();
    // Ten times the usual span, so a timer that had been started would have closed the bar long
    // ago.
    clock.advance(10 * kSnackBarDurationMs);
    settle();
    ASSERT_TRUE(barShown()) << "a bar with an action stays";
    QQuickItem *action = item(u"korvo-snackbar-action"_s);
    ASSERT_TRUE(action && shown(action));
    EXPECT_EQ(action->property("label").toString(), u"Undo"_s);
    ASSERT_TRUE(shown(item(u"korvo-snackbar-dismiss"_s)));
    qml.hover(action); // lets the bar's row lay out before the press
    click(action);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(runs, 1);

    // Dismissed: the action does not run.
    messenger.show(u"Cover booked"_s, undo());
    settle();
    qml.hover(item(u"korvo-snackbar-dismiss"_s));
    click(item(u"korvo-snackbar-dismiss"_s));
    EXPECT_FALSE(barShown());
    EXPECT_EQ(runs, 1);

    // A newer message replaces it, without the button, for the usual four seconds.
    messenger.show(u"Cover booked"_s, undo());
    settle();
    showSnackBar(branch(), u"Passkey renamed"_s);
    settle();
    // The action belonged to the replaced message. Its buttons must go with it, or Undo would
    // stand beside a text it has nothing to do with.
    EXPECT_FALSE(shown(item(u"korvo-snackbar-action"_s)));
    EXPECT_FALSE(shown(item(u"korvo-snackbar-dismiss"_s)));
    clock.advance(kSnackBarDurationMs);
    settle();
    EXPECT_FALSE(barShown());
    // Being replaced is not a press: the count is still the 1 from the first bar.
    EXPECT_EQ(runs, 1);

    // A message that wraps beside the buttons keeps inside the bar.
    messenger.show(u"Ben Kruger and Cy Lund already have cover booked today from 6:00 PM until tomorrow at "
                   "6:00 AM, so this one was not booked."_s,
                   undo());
    settle();
    QQuickItem *text = item(u"korvo-snackbar-text"_s);
    QQuickItem *bar = item(u"korvo-snackbar"_s);
    ASSERT_TRUE(text && bar);
    qml.hover(bar); // laid out as drawn
    qml.picture(u"modal-renders"_s, u"snackbar-long-action"_s);
    EXPECT_GT(text->height(), 30) << "two lines or more";
    // Both rectangles are in scene coordinates, so these two lines check that the bar has grown
    // with the wrapped text instead of letting it spill out above or below.
    EXPECT_GE(sceneRect(bar).bottom(), sceneRect(text).bottom());
    EXPECT_LE(sceneRect(bar).top(), sceneRect(text).top());
}
