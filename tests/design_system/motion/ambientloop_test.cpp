/*
 * Drives an AmbientLoop through the conditions that decide whether it runs: its own condition, the
 * motion settings, the visibility of its item and window, and a grant from the ledger of an
 * enclosing scope. Each test builds a small item tree in a shown window, changes one of these and
 * reads running() and the ledger's handle count. A loop that may not run is expected to hold no
 * handle, so others can use the slot. Two further tests cover KorvoMotionSettings alone and as QML
 * sees it.
 */
#include "design_system/motion/ambientloop.h"
#include "design_system/motion/ambientmotionscope.h"
#include "design_system/motion/korvomotionsettings.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::ds;


namespace {

// An item tree owned by a QML engine, as QML would build it, in a shown
// window: root, then an optional ambient-motion scope, then the looping item.
struct Tree
{
    explicit Tree(bool withScope)
    {
        window.show();
        // The window has to be visible on screen before the tests begin, since a loop in a window
        // that cannot be seen does not run.
        EXPECT_TRUE(korvo::testing::exposed(&window));
        root.setParentItem(window.contentItem());
        settings = new KorvoMotionSettings(nullptr);
        KorvoMotionSettings::install(&engine, settings);
        // Items made in C++ have no QML context. Setting one ties them to this engine, the one the
        // settings were installed on.
        QQmlEngine::setContextForObject(&root, engine.rootContext());
        QQuickItem *parent = &root;
        if (withScope) {
            scope = new AmbientMotionScope(&root);
            scope->setParentItem(&root);
            // The scope only borrows the ledger, which the test reads and fills directly.
            scope->setLedger(&ledger);
            parent = scope;
        }
        owner = new QQuickItem(parent);
        owner->setParentItem(parent);
        QQmlEngine::setContextForObject(owner, engine.rootContext());
        loop = new AmbientLoop(owner, AmbientPriority::ConnectionLumo);
        // Comes last, when the owner already has its parent, its scope and its context.
        loop->refresh();
    }

    QQuickWindow window;
    QQmlEngine engine;
    KorvoMotionSettings *settings = nullptr;
    // Declared before root on purpose: members are destroyed in reverse order, so root and the
    // items below it go while the ledger still exists.
    AmbientMotionLedger ledger;
    QQuickItem root;
    AmbientMotionScope *scope = nullptr;
    // Belongs to its parent item, so it is not deleted here; a test may delete it early because an
    // item leaves its parent when destroyed.
    QQuickItem *owner = nullptr;
    AmbientLoop *loop = nullptr;
};

TEST(AmbientLoop, WithoutAScopeLoopsFreely)
{
    Tree tree(false);
    tree.loop->setCondition(true);
    EXPECT_TRUE(tree.loop->running());
    // Running with a null handle is valid and means that no ledger governs the loop.
    EXPECT_EQ(tree.loop->handle(), nullptr);
}

TEST(AmbientLoop, RunsOnlyWhileItsHandleIsGranted)
{
    Tree tree(true);
    // Two alarm handles fill both slots, and they sort ahead of the loop's ConnectionLumo
    // priority, so the loop has to wait.
    auto a = tree.ledger.acquire(AmbientPriority::AlarmBreath);
    auto b = tree.ledger.acquire(AmbientPriority::AlarmBreath);
    QSignalSpy running(tree.loop, &AmbientLoop::runningChanged);

    tree.loop->setCondition(true);
    // Waiting still means holding a handle: the loop is queued in the ledger, just not granted.
    ASSERT_NE(tree.loop->handle(), nullptr);
    EXPECT_FALSE(tree.loop->running());

    a->release();
    EXPECT_TRUE(tree.loop->running());
    EXPECT_EQ(running.count(), 1);

    // Dropping the condition hands the slot back.
    tree.loop->setCondition(false);
    EXPECT_FALSE(tree.loop->running());
    EXPECT_EQ(tree.loop->handle(), nullptr);
    // The one left is b, as a was released and the loop gave its own back.
    EXPECT_EQ(tree.ledger.handleCount(), 1);
}

TEST(AmbientLoop, DisabledAnimationsNeverAcquireAndStopAtOnce)
{
    Tree tree(true);
    tree.settings->setReduceMotion(true);
    tree.loop->setCondition(true);
    EXPECT_FALSE(tree.loop->running());
    // Zero handles rather than one waiting handle: a loop that may not animate must not queue
    // either.
    EXPECT_EQ(tree.ledger.handleCount(), 0);

    // The condition is still true, so lifting the setting is enough to start the loop without
    // another setCondition.
    tree.settings->setReduceMotion(false);
    EXPECT_TRUE(tree.loop->running());
    EXPECT_EQ(tree.ledger.handleCount(), 1);

    tree.settings->setReduceMotion(true);
    EXPECT_FALSE(tree.loop->running());
    EXPECT_EQ(tree.ledger.handleCount(), 0);
}

TEST(AmbientLoop, AHiddenItemReleasesItsSlot)
{
    Tree tree(true);
    tree.loop->setCondition(true);
    EXPECT_EQ(tree.ledger.handleCount(), 1);
    // Hiding an ancestor hides the owner too, although the owner's own visible flag was not
    // touched.
    tree.root.setVisible(false); // an inactive route or tab
    EXPECT_FALSE(tree.loop->running());
    EXPECT_EQ(tree.ledger.handleCount(), 0);
    tree.root.setVisible(true);
    EXPECT_TRUE(tree.loop->running());
}

TEST(AmbientLoop, AScopeThatGainsALedgerIsUsedOnTheNextSync)
{
    Tree tree(true);
    AmbientMotionLedger other;
    tree.scope->setLedger(nullptr);
    tree.loop->setCondition(true);
    EXPECT_TRUE(tree.loop->running()); // no ledger: free
    // The loop was running freely and now has to acquire from the new ledger. That ledger is
    // empty, so the grant comes at once and the loop keeps running.
    tree.scope->setLedger(&other);
    EXPECT_EQ(other.handleCount(), 1);
    EXPECT_TRUE(tree.loop->running());
}

TEST(AmbientLoop, DestroyingTheOwnerReleasesTheHandle)
{
    Tree tree(true);
    tree.loop->setCondition(true);
    EXPECT_EQ(tree.ledger.handleCount(), 1);
    delete tree.owner;
    EXPECT_EQ(tree.ledger.handleCount(), 0);
}

TEST(KorvoMotionSettings, ReduceMotionDisablesAnimationsWithoutThePlatform)
{
    KorvoMotionSettings settings(nullptr);
    QSignalSpy changed(&settings, &KorvoMotionSettings::disableAnimationsChanged);
    EXPECT_FALSE(settings.disableAnimations());
    settings.setReduceMotion(true);
    EXPECT_TRUE(settings.disableAnimations());
    EXPECT_FALSE(settings.platformDisablesAnimations());
    // Repeating the same value must not signal again, so the count below stays at 1.
    settings.setReduceMotion(true);
    EXPECT_EQ(changed.count(), 1);
}

TEST(AmbientLoop, AWindowThatCannotBeSeenHandsItsSlotBack)
{
    Tree tree(true);
    tree.loop->setCondition(true);
    ASSERT_TRUE(tree.loop->running());

    // Hiding takes effect at once, whereas after show() the test must wait for the window system
    // to expose the window.
    tree.window.hide();
    EXPECT_FALSE(tree.loop->running());
    EXPECT_EQ(tree.ledger.handleCount(), 0);

    tree.window.show();
    ASSERT_TRUE(korvo::testing::exposed(&tree.window));
    EXPECT_TRUE(tree.loop->running());
    EXPECT_EQ(tree.ledger.handleCount(), 1);
}

TEST(KorvoMotionSettings, QmlReadsTheEnginesSettings)
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    auto *settings = new KorvoMotionSettings(nullptr);
    KorvoMotionSettings::install(&engine, settings);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Korvo.DesignSystem\nQtObject {\n"
                      "  property bool off: KorvoMotionSettings.disableAnimations\n"
                      "  property int ms: KorvoMotionSettings.disableAnimations ? 0 : 200\n}\n",
                      QUrl(u"qrc:/test/motion.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    // Any object the engine created leads back to the settings installed on that engine.
    EXPECT_EQ(KorvoMotionSettings::of(object.get()), settings);
    EXPECT_FALSE(object->property("off").toBool());
    EXPECT_EQ(object->property("ms").toInt(), 200);
    // Both properties are bindings, so they follow the change without the object being rebuilt: ms
    // goes from 200 to 0.
    settings->setReduceMotion(true);
    EXPECT_TRUE(object->property("off").toBool());
    EXPECT_EQ(object->property("ms").toInt(), 0);
}

} // namespace
