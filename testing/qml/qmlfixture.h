#pragma once
// A QML engine set up as the app sets one up, and a window to put items in:
// the app's import path, motion settings the test controls (the desktop's
// setting is left out), and what tests do with the window: show a screen or
// a document, find items by name, click them and write pictures.

#include "design_system/motion/korvomotionsettings.h"
#include "design_system/tokens/appearancemode.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace korvo::testing {

struct QmlFixtureOptions {
    bool appFonts = false;     // the design system's families and icon font, as the app has them
    bool reduceMotion = false; // animations end at once
};

class QmlFixture {
public:
    explicit QmlFixture(QmlFixtureOptions options = {});
    ~QmlFixture();
    QmlFixture(const QmlFixture &) = delete;
    QmlFixture &operator=(const QmlFixture &) = delete;

    // Creates `qml` (a whole document) as a child of the window's content
    // item, showing the window first. The returned item lives as long as the fixture. Fails the test on
    // errors.
    QQuickItem *create(const QString &qml, const QVariantMap &properties = {});

    // Makes `url` with `properties` the whole content of a new window of
    // `size` (replacing what an earlier call showed), shows it and settles.
    // Null, with the test failed, when it does not load.
    QQuickItem *show(const QUrl &url, QSize size, const QVariantMap &properties = {});
    // The same for a QML document, loaded as if from `url`.
    QQuickItem *showSource(const QByteArray &qml, QSize size, const QVariantMap &properties = {},
                           const QUrl &url = QUrl(QStringLiteral("qrc:/test/item.qml")));
    // What show() showed, or null.
    [[nodiscard]] QQuickItem *shown() const { return m_shown.get(); }
    // Drops what show() showed (the window stays).
    void clear();

    template<typename T>
    T *find(QQuickItem *root, const QString &objectName)
    {
        return root->findChild<T *>(objectName);
    }
    // The first item named `name` in the window's visual tree (repeated
    // items, loaded items and popups included), or null.
    [[nodiscard]] QQuickItem *item(const QString &name) const;
    // The same, looking only through visible items.
    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const;
    // The first item named `name` at or below `root`; with `visibleOnly`,
    // looking only through visible items.
    [[nodiscard]] static QQuickItem *itemIn(QQuickItem *root, const QString &name, bool visibleOnly = false);

    // Clicks the centre of `target`, where the window last laid it out (after
    // drawing), and settles; fails the test without it.
    void click(const QQuickItem *target);
    // Clicks the visible item named `name`.
    void click(const QString &name);
    // Moves the mouse onto the centre of `target` (from a pixel beside it,
    // so the move is seen), as hovering does; fails the test without it.
    void hover(const QQuickItem *target);
    // Moves the mouse onto `scenePos`.
    void hover(QPointF scenePos);
    // Lets the shown window lay out and draw `frames` frames (a second one
    // for what the first one's layout moved); nothing for a hidden window.
    void drawn(int frames = 2);
    // The texts of the tooltips (popups) shown in the window now.
    [[nodiscard]] QStringList tooltipTexts() const;
    // Lets queued work run: `settler` when set, else settleUntilQuiet() (no
    // transfer, next turn, slice or due timer left).
    void settle();

    // Writes the window as <build>/test-tmp/<folder>/<name>.png.
    void picture(const QString &folder, const QString &name);
    // Sets the engine's appearance, settles and writes the picture.
    void picture(const QString &folder, const QString &name, ds::AppearanceMode mode);

    std::function<void()> settler;
    QQmlEngine engine;
    ds::KorvoMotionSettings *motion = nullptr;
    // create() puts items in it; show() makes a new one.
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();

private:
    QQuickItem *showMade(QSize size);

    std::vector<std::unique_ptr<QObject>> m_roots;
    std::unique_ptr<QQuickItem> m_shown;
};

} // namespace korvo::testing
