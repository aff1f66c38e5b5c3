/*
 * Tracks whether a window can be seen and passes changes on to QML and C++ users. Each window gets
 * one WindowTickerMode, found again by object name, which re-evaluates canBeSeen() on visibility
 * signals and on filtered window events. The attached object and WindowTickerWatch each sit on an
 * item, connect to the mode of its current window and reconnect when the item moves to another.
 * All three keep a cached flag and report only when it turns.
 */
#include "design_system/motion/windowtickermode.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

Q_LOGGING_CATEGORY(lcTickerMode, "korvo.ds.motion")

const QString modeName = u"korvo-window-ticker-mode"_s;

bool canBeSeen(const QQuickWindow *window)
{
    if (!window || !window->isVisible() || !window->isExposed()) {
        return false;
    }
    const QWindow::Visibility visibility = window->visibility();
    return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

// The nearest item at or above `object` in the object tree (an animation
// declared inside an item has that item as its parent).
QQuickItem *itemOf(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(o)) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

WindowTickerMode::WindowTickerMode(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    // of() finds the instance by this name; without it every call would add another one to the
    // window.
    setObjectName(modeName);
    // Expose changes reach the window as events, which the two visibility signals below need not
    // accompany.
    window->installEventFilter(this);
    connect(window, &QWindow::visibilityChanged, this, &WindowTickerMode::update);
    connect(window, &QWindow::visibleChanged, this, &WindowTickerMode::update);
    // Set directly, without a signal: nobody can be connected yet.
    m_enabled = canBeSeen(window);
}

WindowTickerMode *WindowTickerMode::of(QQuickWindow *window)
{
    if (!window) {
        return nullptr;
    }
    if (auto *existing = window->findChild<WindowTickerMode *>(modeName, Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new WindowTickerMode(window);
}

bool WindowTickerMode::enabledFor(const QQuickItem *item)
{
    const WindowTickerMode *mode = item ? of(item->window()) : nullptr;
    return mode && mode->enabled();
}

WindowTickerModeAttached *WindowTickerMode::qmlAttachedProperties(QObject *object)
{
    return new WindowTickerModeAttached(object);
}

bool WindowTickerMode::enabled() const { return m_enabled; }

QQuickWindow *WindowTickerMode::window() const { return m_window; }

bool WindowTickerMode::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has updated isExposed() by the time the expose event is delivered.
    if (watched == m_window && (event->type() == QEvent::Expose || event->type() == QEvent::Show ||
                                event->type() == QEvent::Hide)) {
        update();
    }
    // The base class returns false, so the window still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void WindowTickerMode::update()
{
    const bool enabled = canBeSeen(m_window);
    // One change, such as hiding, can arrive through several signals and events; only the first
    // that alters the result gets past here.
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    qCDebug(lcTickerMode) << "window ticker mode" << (enabled ? "on" : "off") << m_window->visibility()
                          << "exposed" << m_window->isExposed();
    Q_EMIT enabledChanged(enabled);
}

WindowTickerModeAttached::WindowTickerModeAttached(QObject *parent)
    : QObject(parent)
    , m_item(itemOf(parent))
{
    // With no item at or above the object there is no window to follow, and enabled() stays false.
    if (m_item) {
        connect(m_item, &QQuickItem::windowChanged, this, &WindowTickerModeAttached::follow);
        follow(m_item->window());
    }
}

bool WindowTickerModeAttached::enabled() const { return m_enabled; }

void WindowTickerModeAttached::follow(QQuickWindow *window)
{
    // Drops the former window's mode first, or its changes would still set this flag.
    disconnect(m_modeConnection);
    m_mode = WindowTickerMode::of(window);
    if (m_mode) {
        m_modeConnection = connect(m_mode, &WindowTickerMode::enabledChanged, this, [this](bool enabled) {
            if (enabled != m_enabled) {
                m_enabled = enabled;
                Q_EMIT enabledChanged();
            }
        });
    }
    // Comparing with the old flag keeps a move between two visible windows silent. A null window
    // gives no mode and counts as off.
    const bool enabled = m_mode && m_mode->enabled();
    if (enabled != m_enabled) {
        m_enabled = enabled;
        Q_EMIT enabledChanged();
    }
}

WindowTickerWatch::WindowTickerWatch(QQuickItem *item, std::function<void()> changed)
    : QObject(item)
    , m_changed(std::move(changed))
{
    connect(item, &QQuickItem::windowChanged, this, &WindowTickerWatch::follow);
    // If the item is already in a visible window, this calls `changed` from inside the
    // constructor, before the caller holds the new object. The callback must not rely on a pointer
    // to it.
    follow(item->window());
}

bool WindowTickerWatch::enabled() const { return m_enabled; }

void WindowTickerWatch::follow(QQuickWindow *window)
{
    disconnect(m_modeConnection);
    m_mode = WindowTickerMode::of(window);
    if (m_mode) {
        m_modeConnection = connect(m_mode, &WindowTickerMode::enabledChanged, this, &WindowTickerWatch::set);
    }
    set(m_mode && m_mode->enabled());
}

void WindowTickerWatch::set(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (m_changed) {
        m_changed();
    }
}

} // namespace korvo::ds

#include "moc_windowtickermode.cpp"
