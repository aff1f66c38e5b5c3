#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace korvo::ds {

class WindowTickerMode;

// What WindowTickerMode.enabled reads in QML: the ticker mode of the window
// that shows the nearest item at or above the object it is attached to
// (an animation's target item, say). Follows the item into other windows.
class WindowTickerModeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
public:
    explicit WindowTickerModeAttached(QObject *parent);
    [[nodiscard]] bool enabled() const;

Q_SIGNALS:
    void enabledChanged();

private:
    void follow(QQuickWindow *window);

    QPointer<QQuickItem> m_item;
    QPointer<WindowTickerMode> m_mode;
    QMetaObject::Connection m_modeConnection;
    bool m_enabled = false;
};

// Whether a window can be seen: shown, not minimized and exposed. Tickers and
// looping animations run only while it can; the data path does not ask it.
// One per QQuickWindow (a child of it, made on first use), watching the
// window's visibility and its expose events.
class WindowTickerMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WindowTickerMode is an attached property")
    QML_ATTACHED(korvo::ds::WindowTickerModeAttached)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
public:
    // The window's ticker mode, made on first use; null for a null window.
    [[nodiscard]] static WindowTickerMode *of(QQuickWindow *window);
    // Whether `item` may tick: it is in a window whose ticker mode is on.
    [[nodiscard]] static bool enabledFor(const QQuickItem *item);
    static WindowTickerModeAttached *qmlAttachedProperties(QObject *object);

    [[nodiscard]] bool enabled() const;
    [[nodiscard]] QQuickWindow *window() const;

Q_SIGNALS:
    void enabledChanged(bool enabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowTickerMode(QQuickWindow *window);
    void update();

    QPointer<QQuickWindow> m_window;
    bool m_enabled = false;
};

// Follows the ticker mode of the window `item` is in, across window changes,
// and calls `changed` whenever enabled() turns. Owned by the item.
class WindowTickerWatch final : public QObject {
public:
    WindowTickerWatch(QQuickItem *item, std::function<void()> changed);
    [[nodiscard]] bool enabled() const;

private:
    void follow(QQuickWindow *window);
    void set(bool enabled);

    std::function<void()> m_changed;
    QPointer<WindowTickerMode> m_mode;
    QMetaObject::Connection m_modeConnection;
    bool m_enabled = false;
};

} // namespace korvo::ds
