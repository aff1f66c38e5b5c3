/*
 * Opens sheets, dialogs and confirmations over a test shell and checks their geometry, how they
 * close and what their callers receive. A test shows a shell, opens a modal from an item in it,
 * acts through real clicks and keys, then looks at the list of open routes and the awaited result.
 * Closing with a value delivers that value, while a dismissal delivers an empty optional, or false
 * for a confirmation. Animations are off, so a modal is gone right after the input; the last test
 * turns them on and has to poll.
 */
#include "modalfixture.h"

#include "korvomodal.h"
#include "modalhelpers.h"
#include "modalhost.h"
#include "modalopeners.h"
#include "modalslot.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::modal;
using korvo::modal::test::ModalFixture;

namespace {

// The save button closes its route with "saved", the value that tests expect when the content
// itself ends the modal.
const QString kTitledBody = uR"(
KorvoModalBody {
    title: "Pump 3"
    Text { objectName: "body-text"; text: "Discharge pressure"; textFormat: Text.PlainText }
    actions: [ KorvoButton { objectName: "save"; label: "Save"; variant: KorvoButtonVariant.Primary; onClicked: KorvoModalRoute.close("saved") } ]
}
)"_s;
const QString kUntitledBody = uR"(
KorvoModalBody {
    Text { objectName: "body-text"; text: "Discharge pressure"; textFormat: Text.PlainText }
}
)"_s;

class ModalHelpers : public ModalFixture
{
};

} // namespace

// The window width alone picks the form. The cases sit on both sides of the limit, plus one window
// wide enough for the dialog to reach its maximum width.
TEST_F(ModalHelpers, AdaptiveModalIsASheetBelow600AndABoundedDialogFrom600)
{
    struct Case
    {
        int windowWidth;
        KorvoModalRoute::Kind kind;
        double dialogWidth; // 0 for a sheet
    } cases[] = {
        {599, KorvoModalRoute::BottomSheet, 0},
        {600, KorvoModalRoute::Dialog, 600 - 2 * kDialogInsetHorizontal},
        {1280, KorvoModalRoute::Dialog, kDialogMaxWidth},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windowWidth);
        showShell(QSize(c.windowWidth, 900));
        KorvoModalRoute *route = openAdaptiveModal(branch(), component(kTitledBody));
        ASSERT_EQ(routes().size(), 1);
        EXPECT_EQ(route->kind(), c.kind);
        QQuickItem *title = item(u"korvo-modal-body-title"_s);
        QQuickItem *close = item(u"korvo-dialog-close-button"_s);
        ASSERT_TRUE(shown(title));
        if (c.kind == KorvoModalRoute::BottomSheet) {
            QQuickItem *handle = item(u"korvo-sheet-dismiss-handle"_s);
            QQuickItem *target = item(u"korvo-sheet-dismiss-target"_s);
            ASSERT_TRUE(shown(handle));
            EXPECT_EQ(handle->size(), QSizeF(32, 4));
            EXPECT_EQ(handle->property("radius").toDouble(), 2);
            EXPECT_EQ(target->size(), QSizeF(48, 48));
            // The visible bar is only 32 by 4, so it is centred in a 48 by 48 target that takes
            // the click.
            EXPECT_EQ(sceneRect(handle).center(), sceneRect(target).center());
            // At the bottom, full width (up to 640); no close button in a sheet.
            const QRectF sheet = sceneRect(route->root());
            EXPECT_EQ(sheet.bottom(), 900);
            // 599 is under the 640 limit, so the sheet spans the whole window.
            EXPECT_EQ(sheet.width(), c.windowWidth);
            // shown() is false for a missing item as well as for a hidden one, so either satisfies
            // this.
            EXPECT_FALSE(shown(close));
            EXPECT_FALSE(KorvoDialogScope::hosts(title));
        } else {
            const QRectF dialog = sceneRect(route->root());
            EXPECT_EQ(dialog.width(), c.dialogWidth);
            EXPECT_LE(dialog.height(), kDialogMaxHeight);
            // The windows are 900 high, so a centred dialog has its middle at 450.
            EXPECT_EQ(dialog.center(), QPointF(c.windowWidth / 2.0, 450));
            // The close button beside the title: to its right, on its line, at least 48 square.
            ASSERT_TRUE(shown(close));
            EXPECT_TRUE(KorvoDialogScope::hosts(title));
            const QRectF t = sceneRect(title);
            const QRectF b = sceneRect(close);
            EXPECT_GE(b.left(), t.right());
            EXPECT_NEAR(b.center().y(), t.center().y(), 1);
            EXPECT_GE(b.width(), 48);
            EXPECT_GE(b.height(), 48);
            EXPECT_FALSE(item(u"korvo-sheet-dismiss-handle"_s));
        }
        // The route must be gone before the next case replaces the window and counts the routes
        // again.
        route->dismiss();
        settle();
        EXPECT_TRUE(routes().isEmpty());
    }
}

TEST_F(ModalHelpers, UntitledBodyInADialogShowsTheCloseButtonAloneAtTheTopRight)
{
    showShell(QSize(1000, 800));
    KorvoModalRoute *route = openAdaptiveModal(branch(), component(kUntitledBody));
    QQuickItem *close = item(u"korvo-dialog-close-button"_s);
    ASSERT_TRUE(shown(close));
    EXPECT_FALSE(shown(item(u"korvo-modal-body-title"_s)));
    const QRectF dialog = sceneRect(route->root());
    const QRectF button = sceneRect(close);
    const double pad = 16; // cardPadding
    // Without a title the button sits in the card's corner, inset by the padding on both sides.
    EXPECT_EQ(button.right(), dialog.right() - pad);
    EXPECT_EQ(button.top(), dialog.top() + pad);
    // The children come below it.
    EXPECT_GE(sceneRect(item(u"body-text"_s)).top(), button.bottom());
}

TEST_F(ModalHelpers, TallContentStopsAt640AndScrolls)
{
    showShell(QSize(1000, 1000));
    KorvoModalRoute *route = openAdaptiveModal(
        branch(), component(u"KorvoModalBody { title: \"Long\"; Item { objectName: \"tall\"; implicitHeight: 2000 } }"_s));
    // The window is 1000 high and the content 2000, so it is the dialog's own limit that sets the
    // height here.
    EXPECT_EQ(route->root()->height(), kDialogMaxHeight);
    QQuickItem *body = item(u"korvo-modal-body"_s);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->property("interactive").toBool());
    // The content height includes the title as well as the item of 2000, hence more than 2000.
    EXPECT_GT(body->property("contentHeight").toDouble(), 2000);
}

TEST_F(ModalHelpers, ConfirmIsTrueOnlyFromTheConfirmButton)
{
    // The four ways out of a confirmation. Only the confirm button may give true; the others all
    // give false, so a caller cannot tell Cancel from a dismissal.
    struct Case
    {
        const char *name;
        const char *press; // an element name, or "barrier" / "escape"
        bool want;
    } cases[] = {
        {"confirm button", "korvo-confirm-confirm", true},
        {"cancel button", "korvo-confirm-cancel", false},
        {"barrier tap", "barrier", false},
        {"escape", "escape", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showShell(QSize(800, 600));
        // The route is already open when the call returns. The task is kept and awaited only after
        // the press, since waiting for it here would block before anything could be clicked.
        QCoro::Task<bool> task =
            showKorvoConfirm(branch(), KorvoConfirmSpec{u"Remove Pump 3?"_s, u"It stops reporting."_s, u"Remove"_s});
        ASSERT_EQ(routes().size(), 1);
        const QString press = QString::fromLatin1(c.press);
        // The point (5, 5) is near the window's corner, outside the centred dialog, so the click
        // lands on the barrier.
        if (press == u"barrier")
            clickAt({5, 5});
        else if (press == u"escape")
            key(Qt::Key_Escape);
        else
            click(item(press));
        ASSERT_TRUE(routes().isEmpty());
        EXPECT_EQ(QCoro::waitFor(std::move(task)), c.want);
        // A fresh shell is shown for each case, so the count starts again and must stay 0.
        EXPECT_EQ(shell()->property("shellClicks").toInt(), 0); // the barrier kept the tap from the shell
    }
}

TEST_F(ModalHelpers, ConfirmShowsTitleMessageAndItsTwoButtonsInOrder)
{
    showShell(QSize(800, 600));
    openKorvoConfirm(branch(), KorvoConfirmSpec{u"Remove Pump 3?"_s, u"It stops reporting."_s, u"Remove"_s});
    EXPECT_EQ(item(u"korvo-modal-body-title"_s)->property("text").toString(), u"Remove Pump 3?");
    EXPECT_EQ(item(u"korvo-confirm-message"_s)->property("text").toString(), u"It stops reporting.");
    EXPECT_FALSE(shown(item(u"korvo-dialog-close-button"_s))); // not an adaptive dialog
    QQuickItem *cancel = item(u"korvo-confirm-cancel"_s);
    QQuickItem *confirm = item(u"korvo-confirm-confirm"_s);
    EXPECT_EQ(cancel->property("label").toString(), u"Cancel");
    EXPECT_EQ(confirm->property("label").toString(), u"Remove");
    EXPECT_EQ(cancel->property("variant").toInt(), 1);  // secondary
    EXPECT_EQ(confirm->property("variant").toInt(), 0); // primary
    EXPECT_EQ(cancel->height(), 44);
    EXPECT_EQ(confirm->height(), 48);
    EXPECT_LT(sceneRect(cancel).right(), sceneRect(confirm).left());
}

// A value and a dismissal must stay distinguishable: the first comes back as a filled optional,
// the second as std::nullopt.
TEST_F(ModalHelpers, ContentClosesWithAValueAndDismissalsGiveNothing)
{
    showShell(QSize(1000, 800));
    // A value from the content.
    auto saved = showAdaptiveModal(branch(), component(kTitledBody));
    click(item(u"save"_s));
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(saved)), std::optional<QVariant>(u"saved"_s));
    // The close button, Escape and the sheet's handle give nothing.
    auto closed = showKorvoDialog(branch(), component(u"KorvoDialog { KorvoDialogCloseButton {} }"_s));
    click(item(u"korvo-dialog-close-button"_s));
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(closed)), std::nullopt);
    auto escaped = showKorvoDialog(branch(), component(kTitledBody));
    key(Qt::Key_Escape);
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(escaped)), std::nullopt);
    // The window is narrowed to 400, below the limit of 600, to get a sheet with its dismiss
    // target.
    showShell(QSize(400, 800));
    auto handled = showAdaptiveModal(branch(), component(kTitledBody));
    click(item(u"korvo-sheet-dismiss-target"_s));
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(handled)), std::nullopt);
}

TEST_F(ModalHelpers, ARouteThatDoesNotAgreeIgnoresDismissalsButClosesWithAValue)
{
    showShell(QSize(1000, 800));
    KorvoModalRoute *route = openAdaptiveModal(branch(), component(kTitledBody));
    // This blocks the close button, the barrier and Escape, all tried below. Closing with a value
    // from the content is not a dismissal and still works.
    route->setCanDismiss(false);
    click(item(u"korvo-dialog-close-button"_s));
    clickAt({5, 5});
    key(Qt::Key_Escape);
    ASSERT_EQ(routes().size(), 1);
    // An open route can be awaited later, not just at the call that opened it. This is done before
    // the click on save that ends it.
    auto result = awaitModalRoute(route);
    click(item(u"save"_s));
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(result)), std::optional<QVariant>(u"saved"_s));
}

TEST_F(ModalHelpers, ModalsSitAboveTheShellAndStack)
{
    showShell(QSize(1000, 800));
    // With no modal open the same point reaches the shell and counts 1. The last check expects the
    // count to be 1 still, so neither barrier click got through.
    clickAt({5, 5});
    ASSERT_EQ(shell()->property("shellClicks").toInt(), 1);
    KorvoModalRoute *outer = openAdaptiveModal(branch(), component(kTitledBody));
    // A modal opened from inside the first one stacks above it; closing it leaves the first.
    KorvoModalRoute *inner = openKorvoConfirm(item(u"body-text"_s), KorvoConfirmSpec{u"Sure?"_s, u""_s, u"Yes"_s});
    EXPECT_EQ(routes(), (QList<KorvoModalRoute *>{outer, inner}));
    // The owning route is found from the item: content of the upper modal gives the inner route,
    // content of the lower one the outer, and an item of the shell gives null.
    EXPECT_EQ(ModalHost::routeOf(item(u"korvo-confirm-confirm"_s)), inner);
    EXPECT_EQ(ModalHost::routeOf(item(u"save"_s)), outer);
    EXPECT_EQ(ModalHost::routeOf(branch()), nullptr);
    // A click on the barrier closes just the topmost modal, so it takes two to empty the stack.
    clickAt({5, 5});
    EXPECT_EQ(routes(), QList<KorvoModalRoute *>{outer});
    clickAt({5, 5});
    EXPECT_TRUE(routes().isEmpty());
    EXPECT_EQ(shell()->property("shellClicks").toInt(), 1);
}

TEST_F(ModalHelpers, AnOpenModalWhoseWindowGoesFinishesWithNothing)
{
    showShell(QSize(1000, 800));
    auto result = showKorvoConfirm(branch(), KorvoConfirmSpec{u"Sure?"_s, u""_s, u"Yes"_s});
    // The confirmation is still open when its window is torn down. Its task must finish all the
    // same, with false, or the coroutine waiting on it would hang.
    qml.clear(); // the root view and its ModalHost go
    qml.window.reset();
    EXPECT_FALSE(QCoro::waitFor(std::move(result)));
    // Without a window there is nothing to show: nothing comes back at once.
    QQuickItem loose;
    // The item belongs to no window, so the call finishes empty without needing the component,
    // which is null here.
    EXPECT_EQ(QCoro::waitFor(showKorvoDialog(&loose, nullptr)), std::nullopt);
}

TEST_F(ModalHelpers, QmlCallersGetTheResultThroughThen)
{
    // The added functions store each result in the shell's result property, where the C++ side can
    // read it.
    showShell(QSize(1000, 800), uR"(
    function confirm() {
        KorvoModal.showKorvoConfirm(branch, KorvoModal.confirmSpec("Turn actions on?", "Anything you do is yours.", "Turn on"))
            .then(function (confirmed) { root.result = confirmed })
    }
    Component { id: sheetBody; KorvoModalBody { title: "Mute"; Text { text: "Until" } } }
    function adaptive() { KorvoModal.showAdaptiveModal(branch, sheetBody).then(function (v) { root.result = v }) }
)"_s);
    QMetaObject::invokeMethod(shell(), "confirm");
    click(item(u"korvo-confirm-confirm"_s));
    EXPECT_EQ(shell()->property("result"), QVariant(true));
    QMetaObject::invokeMethod(shell(), "adaptive");
    ASSERT_TRUE(shown(item(u"korvo-dialog-close-button"_s)));
    click(item(u"korvo-dialog-close-button"_s));
    // The property held true from the first call, so an invalid value shows that the second
    // callback ran and was handed undefined.
    EXPECT_FALSE(shell()->property("result").isValid()); // undefined: dismissed
}

TEST_F(ModalHelpers, ClosingGivesTheKeyboardFocusBackToWhereItWas)
{
    // The field takes the focus before the modal opens. The modal must take it away while open and
    // return it to this same item on closing.
    showShell(QSize(1000, 800), u"Item { objectName: \"field\"; width: 10; height: 10; focus: true }"_s);
    QQuickItem *field = item(u"field"_s);
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    openKorvoConfirm(branch(), KorvoConfirmSpec{u"Sure?"_s, u""_s, u"Yes"_s});
    EXPECT_FALSE(field->hasActiveFocus());
    key(Qt::Key_Escape);
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_TRUE(field->hasActiveFocus());
}

TEST_F(ModalHelpers, GeneralDialogPutsThePageInsideTheCallersTransition)
{
    showShell(QSize(1000, 800));
    // The caller supplies both the page and the transition that wraps it; the page's button must
    // still be found and still close the route.
    auto picked = showKorvoGeneralDialog(
        branch(),
        component(uR"(KorvoDialog {
            maxWidth: 720
            KorvoButton { objectName: "site"; label: "North Basin"; variant: KorvoButtonVariant.Secondary
                          onClicked: KorvoModalRoute.close("north-basin") }
        })"_s),
        component(u"KorvoRouteTransition { objectName: \"fade\"; opacity: 1 - Math.pow(1 - progress, 3) }"_s));
    auto *transition = qobject_cast<KorvoRouteTransition *>(item(u"fade"_s));
    ASSERT_TRUE(transition);
    // At progress 1 the opacity works out as 1 - (1 - 1)^3 = 1, so the page is fully visible.
    EXPECT_EQ(transition->progress(), 1); // animations are off: shown at its end state
    EXPECT_EQ(routes().first()->kind(), KorvoModalRoute::GeneralDialog);
    EXPECT_EQ(ModalHost::routeOf(item(u"site"_s)), routes().first());
    click(item(u"site"_s));
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(picked)), std::optional<QVariant>(u"north-basin"_s));
}

TEST_F(ModalHelpers, WithAnimationsOnModalsFinishAfterTheirExitTransition)
{
    // Set before the modals open, so that both their entry and their exit are animated.
    qml.motion->setReduceMotion(false);
    for (int width : {400, 1000}) { // a sliding sheet, a fading dialog
        SCOPED_TRACE(width);
        showShell(QSize(width, 800));
        auto result = showAdaptiveModal(branch(), component(kTitledBody));
        // Waits for the entry to end, so the click below dismisses a fully open modal.
        QTRY_VERIFY(routes().first()->frame()->property("opened").toBool());
        clickAt({5, 5});
        // The route stays listed while its exit transition runs, so an immediate check would still
        // find it.
        QTRY_VERIFY(routes().isEmpty());
        EXPECT_EQ(QCoro::waitFor(std::move(result)), std::nullopt);
    }
}
