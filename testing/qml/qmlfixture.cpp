/*
 * Loads QML into a window and drives it with mouse events. create() adds items to the current
 * window and keeps them until the destructor, while show() and showSource() drop the item shown
 * before and put one new item in a new window through showMade(). Lookups by name walk the visual
 * tree down from the window's content item. Clicks and hovers first let the window draw, then aim
 * at the target's centre. showMade() and click() end in settle(), so queued work runs before the
 * test looks at the result.
 */
#include "qml/qmlfixture.h"

#include "core/kernel/nextturn.h"
#include "settle/settle.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/theme/fernlo.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace korvo::testing {

QmlFixture::QmlFixture(QmlFixtureOptions options)
{
    if (options.appFonts) {
        EXPECT_TRUE(ds::registerDesignSystemFonts());
    }
    engine.addImportPath(u"qrc:/qt/qml"_s); // Qt 6.4 does not search it by itself
    motion = new ds::KorvoMotionSettings(nullptr);
    motion->setReduceMotion(options.reduceMotion);
    ds::KorvoMotionSettings::install(&engine, motion);
    window->resize(400, 300);
}

QmlFixture::~QmlFixture()
{
    // Items go before the window that shows them.
    m_shown.reset();
    m_roots.clear();
    window.reset();
    // Deferred deletes are sent by hand because processEvents() may leave them queued when no
    // event loop runs. Handling one can queue more, hence several rounds, all while the engine
    // still exists.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QQuickItem *QmlFixture::create(const QString &qml, const QVariantMap &properties)
{
    // The window is a public member, so a test may have reset it.
    if (!window)
        window = std::make_unique<QQuickWindow>();
    // Shown before the item exists, as in the app: tickers and loops run only
    // in a window that can be seen.
    if (!window->isVisible()) {
        window->show();
        EXPECT_TRUE(korvo::testing::exposed(window.get()));
    }
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(u"qrc:/test/item.qml"_s));
    EXPECT_FALSE(component.isError()) << component.errorString().toStdString();
    QObject *object = component.createWithInitialProperties(properties, engine.rootContext());
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    auto *made = qobject_cast<QQuickItem *>(object);
    if (!made) {
        delete object;
        return nullptr;
    }
    // This makes the item visible in the window but does not pass on ownership, which m_roots
    // takes next.
    made->setParentItem(window->contentItem());
    m_roots.emplace_back(object);
    return made;
}

namespace {

// Loads and creates the component; the caller owns the item.
std::unique_ptr<QQuickItem> make(QQmlComponent &component, const QVariantMap &properties)
{
    // A component still loading, as one from a network address would be, also fails here: nothing
    // waits for it.
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    QObject *object = component.createWithInitialProperties(properties);
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    auto *made = qobject_cast<QQuickItem *>(object);
    if (!made)
        delete object;
    return std::unique_ptr<QQuickItem>(made);
}

} // namespace

QQuickItem *QmlFixture::show(const QUrl &url, QSize size, const QVariantMap &properties)
{
    clear();
    QQmlComponent component(&engine, url);
    m_shown = make(component, properties);
    if (!m_shown)
        return nullptr;
    return showMade(size);
}

QQuickItem *QmlFixture::showSource(const QByteArray &qml, QSize size, const QVariantMap &properties, const QUrl &url)
{
    clear();
    QQmlComponent component(&engine);
    component.setData(qml, url);
    m_shown = make(component, properties);
    if (!m_shown)
        return nullptr;
    return showMade(size);
}

QQuickItem *QmlFixture::showMade(QSize size)
{
    // The previous window is deleted here. Items from create() stay alive in m_roots but leave the
    // visual tree, so item() no longer finds them.
    window = std::make_unique<QQuickWindow>();
    window->resize(size);
    m_shown->setParentItem(window->contentItem());
    m_shown->setSize(size);
    window->show();
    EXPECT_TRUE(korvo::testing::exposed(window.get()));
    settle();
    return m_shown.get();
}

void QmlFixture::clear()
{
    if (!m_shown)
        return;
    m_shown.reset();
    settle();
}

// Searches depth first: a parent matches before its children, and one child's whole subtree is
// searched before the next child. With visibleOnly, a hidden item rules out everything below it.
QQuickItem *QmlFixture::itemIn(QQuickItem *root, const QString &name, bool visibleOnly)
{
    if (!root || (visibleOnly && !root->isVisible()))
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = itemIn(child, name, visibleOnly))
            return found;
    }
    return nullptr;
}

QQuickItem *QmlFixture::item(const QString &name) const
{
    return window ? itemIn(window->contentItem(), name) : nullptr;
}

QQuickItem *QmlFixture::visibleItem(const QString &name) const
{
    return window ? itemIn(window->contentItem(), name, true) : nullptr;
}

void QmlFixture::click(const QQuickItem *target)
{
    // A failed ASSERT returns from this method only, so the calling test goes on unless it checks
    // for the failure.
    ASSERT_TRUE(target);
    // Layouts settle when the window draws: a dialog that just opened may
    // still move its buttons into place. Read the target's place after that.
    // The frame may also end the target (an entry that played out): then
    // the test fails instead of reading a deleted item.
    const QPointer<const QQuickItem> held(target);
    drawn();
    ASSERT_TRUE(held) << "the item to click went away while the window drew";
    // Mapping the centre takes in the positions of all parents: an unscaled 80 by 20 item at scene
    // position (100, 50) is clicked at (140, 60).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    settle();
}

void QmlFixture::click(const QString &name)
{
    const QQuickItem *target = visibleItem(name);
    ASSERT_TRUE(target) << name.toStdString();
    click(target);
}

void QmlFixture::hover(const QQuickItem *target)
{
    ASSERT_TRUE(target);
    // Layouts settle when the window draws: read the target's place after that.
    const QPointer<const QQuickItem> held(target);
    drawn();
    ASSERT_TRUE(held) << "the item to hover went away while the window drew";
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    hover(centre - QPointF(2, 0));
    hover(centre);
}

void QmlFixture::drawn(int frames)
{
    if (!window || !window->isVisible())
        return;
    // A frame starts with the window's animations, then polishes and draws
    // before the loop turns again.
    int started = 0;
    // The slot refers to a local variable, so it has to be disconnected before this method
    // returns.
    const QMetaObject::Connection counting =
        QObject::connect(window.get(), &QQuickWindow::afterAnimating, window.get(), [&started] { ++started; });
    for (int frame = 0; frame < frames; ++frame) {
        window->requestUpdate();
        // Frame 0 waits for a count of 1 and frame 1 for a count of 2, so the second request is
        // made only after the first frame has started.
        waitUntil([&] { return started > frame; }, u"a frame of the test window"_s);
    }
    QObject::disconnect(counting);
}

void QmlFixture::hover(QPointF scenePos)
{
    QTest::mouseMove(window.get(), scenePos.toPoint());
}

namespace {

QStringList popupTextsIn(const QQuickItem *item, bool inPopup)
{
    QStringList texts;
    if (!item || !item->isVisible())
        return texts;
    // A tooltip is not an item itself; its popup item is, with the tooltip as its QObject parent.
    // Once set, the flag holds for the whole subtree, so texts nested in the tooltip's content
    // count too. Class names are compared because these Qt classes are private.
    inPopup = inPopup
              || (item->inherits("QQuickPopupItem") && item->parent() && item->parent()->inherits("QQuickToolTip"));
    if (inPopup && item->inherits("QQuickText")) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty())
            texts << text;
    }
    for (const QQuickItem *child : item->childItems())
        texts << popupTextsIn(child, inPopup);
    return texts;
}

} // namespace

QStringList QmlFixture::tooltipTexts() const
{
    return window ? popupTextsIn(window->contentItem(), false) : QStringList();
}

void QmlFixture::settle()
{
    if (settler) {
        settler();
        return;
    }
    settleUntilQuiet();
}

void QmlFixture::picture(const QString &folder, const QString &name)
{
    // Without KORVO_TEST_TMP the picture goes under the system's temporary folder.
    const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u'/' + folder;
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(window);
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    const QString file = u"%1/%2.png"_s.arg(dir, name);
    EXPECT_TRUE(image.save(file)) << file.toStdString();
}

void QmlFixture::picture(const QString &folder, const QString &name, ds::AppearanceMode mode)
{
    // The appearance is reached through a loaded object: the shown item, else the last one from
    // create(). With neither, the test fails. The mode is not set back, so it also applies to
    // later pictures.
    const QObject *context = m_shown ? static_cast<QObject *>(m_shown.get())
                                     : (m_roots.empty() ? nullptr : m_roots.back().get());
    ASSERT_TRUE(context);
    ds::Fernlo::of(context)->setAppearance(mode);
    settle();
    picture(folder, name);
}

} // namespace korvo::testing
