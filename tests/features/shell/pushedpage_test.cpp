// A full-window page pushed over the signed-in shell ("/whats-new" after a
// sign-in) is modal: the shell beneath takes no click, key or tab focus,
// leaves the accessibility tree and gives up its ambient loops until the page
// goes, and then has them all back.
#include "shell/signedinapp.h"

#include "design_system/motion/ambientmotionscope.h"
#include "features/shell/state/approuterprovider.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "routing/screenregistry.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

using routing::RouteKind;
using routing::ScreenRegistry;

// The overview with two live connection marks, and a page with two stops for Tab.
constexpr char kLoopingOverview[] = R"(
import QtQuick
import Korvo.DesignSystem
Item {
    Row {
        ConnectionIndicator { status: ConnectionStatus.Live }
        ConnectionIndicator { status: ConnectionStatus.Live }
    }
}
)";
// The object names are what the Tab test records, and the order in the column is the order it
// expects.
constexpr char kPushedPage[] = R"(
import QtQuick
Item {
    Column {
        anchors.centerIn: parent
        Rectangle { objectName: "page-first"; width: 40; height: 40; activeFocusOnTab: true }
        Rectangle { objectName: "page-second"; width: 40; height: 40; activeFocusOnTab: true }
    }
}
)";

// The member order matters: the QML fixture is declared after the app, so its engine is destroyed
// before the container that was attached to it.
class PushedPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both screens are registered before the window is shown, so the shell already finds the
        // test's overview when it first opens its start location.
        app.registries->screens.registerScreen(RouteKind::commandCenter, writeScreen(u"Overview.qml"_s, kLoopingOverview));
        app.registries->screens.registerScreen(RouteKind::whatsNew, writeScreen(u"WhatsNew.qml"_s, kPushedPage));
        router = app.container->read(appRouterProvider);
        // The engine needs the container and the router before any QML is created, since the
        // shell's items look them up through it.
        attachContainer(&qml.engine, app.container.get());
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [] { (void)korvo::testing::settleUntilQuiet(); };
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(1300, 800)));
        // The pointer is borrowed from the shown tree and is good only until the tree is cleared
        // in TearDown.
        scope = qml.shown()->findChild<ds::AmbientMotionScope *>();
        // A fatal failure in SetUp keeps the test body from running, so the body may use the scope
        // and its ledger without checking them.
        ASSERT_TRUE(scope && scope->ledger());
    }
    void TearDown() override
    {
        // The window goes while the router and container are still alive; settling afterwards runs
        // deferred deletions before the members themselves are destroyed.
        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
    }

    // The file is closed, and so flushed, when the local QFile leaves scope, which is before a
    // caller can load the returned URL. Both screens share one directory, so their names must
    // differ.
    QUrl writeScreen(const QString &name, const char *text)
    {
        QFile file(app.dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QUrl::fromLocalFile(file.fileName());
    }
    void clickAt(QPointF scenePoint)
    {
        QTest::mouseClick(qml.window.get(), Qt::LeftButton, {}, scenePoint.toPoint());
        qml.settle();
    }
    // Where a shell item is, in the window.
    [[nodiscard]] QPointF centreOf(const QString &name) const
    {
        // The centre is taken in the item's own coordinates and then mapped: an unscaled 40 by 40
        // item at scene (100, 200) gives (120, 220). A missing item records a failure and yields
        // the origin, so the test goes on without a null access.
        const QQuickItem *target = qml.item(name);
        EXPECT_TRUE(target) << name.toStdString();
        return target ? target->mapToScene(QPointF(target->width() / 2, target->height() / 2)) : QPointF();
    }
    // Whether `item` is `ancestor` or lies below it.
    static bool within(const QQuickItem *item, const QQuickItem *ancestor)
    {
        // An item counts as within itself. A null item gives false, so "no focus at all" reads as
        // outside the shell; where that difference matters the caller must check for null first.
        for (; item; item = item->parentItem()) {
            if (item == ancestor)
                return true;
        }
        return false;
    }
    // Handles are counted whether or not they hold a grant, so the number can be higher than the
    // ledger's limit.
    [[nodiscard]] int loops() const { return scope->ledger()->handleCount(); }
    // The rail's first destination as assistive technology sees it now,
    // looked up each time: the rail may make its destinations anew.
    [[nodiscard]] QAccessible::State railNodeState() const
    {
        QQuickItem *destination = qml.item(u"korvo-nav-rail-item-0"_s);
        QAccessibleInterface *node = destination ? QAccessible::queryAccessibleInterface(destination) : nullptr;
        EXPECT_TRUE(node);
        // Without a node the default state has `invisible` unset, but the expectation above has
        // then already failed the test.
        return node ? node->state() : QAccessible::State();
    }

    korvo::testing::SignedInApp app;
    korvo::testing::QmlFixture qml;
    std::shared_ptr<routing::AppRouter> router;
    ds::AmbientMotionScope *scope = nullptr;

private:
};

TEST_F(PushedPage, CoversTheShellUntilItGoes)
{
    // The point is kept so that the very same spot can be clicked before, during and after the
    // page covers it.
    const QPointF alertsOnRail = centreOf(u"korvo-nav-rail-item-2"_s);
    clickAt(alertsOnRail); // the rail answers while nothing covers it
    EXPECT_EQ(router->location(), u"/alerts"_s);
    // Back to the overview, since its two marks supply the loops counted next.
    router->go(u"/"_s);
    qml.settle();
    const int shellLoops = loops();
    // The lower bound is two, not an exact count, because the shell may run loops of its own; the
    // total is kept as the baseline for after the pop.
    ASSERT_GE(shellLoops, 2) << "the overview's live marks loop";
    // The motion scope item stands for the shell's root in the focus checks below.
    QQuickItem *shell = scope;
    // Without focus in the shell beforehand, the later check that focus left it would prove
    // nothing.
    qml.item(u"korvo-nav-rail-item-1"_s)->forceActiveFocus(Qt::TabFocusReason); // focus was in the shell

    router->push(u"/whats-new"_s);
    qml.settle();
    ASSERT_EQ(router->location(), u"/whats-new"_s);
    ASSERT_TRUE(qml.visibleItem(u"page-first"_s));

    QQuickItem *header = qml.item(u"korvo-header-row"_s)->parentItem();
    // The spy uses the string form of the signal because the header is known here only as a
    // QQuickItem, which does not declare it.
    QSignalSpy siteTaps(header, SIGNAL(siteTapped()));
    clickAt(alertsOnRail);
    clickAt(centreOf(u"korvo-header-client"_s));
    EXPECT_EQ(router->location(), u"/whats-new"_s) << "a click where the rail is reaches nothing";
    EXPECT_EQ(siteTaps.count(), 0) << "nor does one on the header's site";
    // This also holds when no item has focus; the Tab loop below is what demands a focused item.
    EXPECT_FALSE(within(qml.window->activeFocusItem(), shell)) << "focus left the shell";

    QList<QString> stops;
    // Four presses over two stops go round twice, which shows that Tab wraps within the page
    // instead of leaving it after the second stop.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(qml.window.get(), Qt::Key_Tab);
        const QQuickItem *focused = qml.window->activeFocusItem();
        ASSERT_TRUE(focused);
        EXPECT_FALSE(within(focused, shell)) << "Tab went into the shell: " << focused->objectName().toStdString();
        stops.append(focused->objectName());
    }
    EXPECT_EQ(stops, (QList<QString>{u"page-first"_s, u"page-second"_s, u"page-first"_s, u"page-second"_s}));
    // The key goes straight to the window, as a rail item had focus before the push: a Return that
    // still reached it could navigate away.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(qml.window.get(), &enter);
    qml.settle();
    EXPECT_EQ(router->location(), u"/whats-new"_s);

    EXPECT_EQ(loops(), 0) << "the shell's loops gave their grants back";
    EXPECT_TRUE(railNodeState().invisible) << "the rail left the accessibility tree";

    router->pop();
    qml.settle();
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_EQ(loops(), shellLoops);
    // Handles return in full, but grants are capped: with a limit of 2, three loops would get two
    // grants.
    EXPECT_EQ(scope->ledger()->grantedCount(), std::min(shellLoops, ds::AmbientMotionLedger::limit));
    EXPECT_FALSE(railNodeState().invisible);
    // One Tab is enough to show that the shell's items are focus stops again, whichever of them
    // comes first.
    QTest::keyClick(qml.window.get(), Qt::Key_Tab);
    EXPECT_TRUE(within(qml.window->activeFocusItem(), shell)) << "Tab reaches the shell again";
    clickAt(alertsOnRail);
    EXPECT_EQ(router->location(), u"/alerts"_s);
}

} // namespace
