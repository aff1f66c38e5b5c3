/*
 * Shows keyboard focus on a control and turns key presses into activation. An application-wide
 * event filter notes whether the last press came from the keyboard or a pointer and signals when
 * that flips. The focus items listen to that signal and to their own focus changes, and
 * updateRing() combines both with the activatable flag into one shown state. A pointer press
 * reaches the window, and so the filter, before the control under it takes focus, so a clicked
 * control gets focus without a ring.
 */
#include "design_system/components/buttons/korvofocusring.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QKeyEvent>

namespace korvo::ds {

FocusHighlightMode::FocusHighlightMode(QObject *parent)
    : QObject(parent)
{
    // The filter is installed only if the application object exists by now. instance() builds this
    // object once, so its first call must come after the application is created.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

FocusHighlightMode *FocusHighlightMode::instance()
{
    static FocusHighlightMode *mode = new FocusHighlightMode(QCoreApplication::instance());
    return mode;
}

FocusHighlightMode *FocusHighlightMode::create(QQmlEngine *, QJSEngine *)
{
    FocusHighlightMode *mode = instance();
    // The pointer in instance() outlives a QML engine, so no engine may delete the object.
    QJSEngine::setObjectOwnership(mode, QJSEngine::CppOwnership);
    return mode;
}

void FocusHighlightMode::setKeyboard(bool keyboard)
{
    if (m_keyboard == keyboard)
        return;
    m_keyboard = keyboard;
    Q_EMIT changed();
}

bool FocusHighlightMode::eventFilter(QObject *watched, QEvent *event)
{
    // Key and pointer events reach the window first; react there only once.
    if (watched->isWindowType()) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Any key counts, Tab included, so the mode is already right when the focus moves
            // because of it.
            setKeyboard(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            setKeyboard(false);
            break;
        default:
            break;
        }
    }
    // Returning false lets the event travel on: the filter only watches.
    return false;
}

QString expandedStateText(bool expanded)
{
    return expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed");
}

CornerRadii inflateRadius(const CornerRadii &radius, double outset)
{
    const QSizeF grow(outset, outset);
    return {radius.topLeft + grow, radius.topRight + grow, radius.bottomRight + grow, radius.bottomLeft + grow};
}

KorvoFocusRingItem::KorvoFocusRingItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag Qt would not call childMouseEventFilter() for presses on children.
    setFiltersChildMouseEvents(true);
    updateFocusPolicy();
    connect(FocusHighlightMode::instance(), &FocusHighlightMode::changed, this, &KorvoFocusRingItem::updateRing);
    connect(this, &QQuickItem::activeFocusChanged, this, &KorvoFocusRingItem::updateRing);
}

void KorvoFocusRingItem::setActivatable(bool on)
{
    if (m_activatable == on)
        return;
    m_activatable = on;
    // The policy comes first because it may drop the focus, which updateRing() then reads.
    updateFocusPolicy();
    updateRing();
    Q_EMIT activatableChanged();
}

void KorvoFocusRingItem::setCornerRadius(double radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    // ringRadius is derived from this value and has its own signal, so bindings to it need this
    // second one.
    Q_EMIT ringGeometryChanged();
}

void KorvoFocusRingItem::setOutset(double outset)
{
    if (m_outset == outset)
        return;
    m_outset = outset;
    Q_EMIT outsetChanged();
    Q_EMIT ringGeometryChanged();
}

double KorvoFocusRingItem::ringRadius() const
{
    // A corner radius of 10 with an outset of 2 gives a ring radius of 12.
    const QSizeF r(m_cornerRadius, m_cornerRadius);
    return inflateRadius({r, r, r, r}, m_outset).topLeft.width();
}

void KorvoFocusRingItem::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_activatable && isEnabled()
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        // A held key activates once. Its repeats are still accepted, so they do not pass on to a
        // parent item.
        if (!event->isAutoRepeat())
            Q_EMIT activated();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

void KorvoFocusRingItem::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event);
    updateRing();
}

void KorvoFocusRingItem::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    updateRing();
}

bool KorvoFocusRingItem::childMouseEventFilter(QQuickItem *item, QEvent *event)
{
    // The press itself is not consumed here, so the child still handles its click.
    if (event->type() == QEvent::MouseButtonPress && m_activatable && isEnabled() && !hasActiveFocus())
        forceActiveFocus(Qt::MouseFocusReason);
    return QQuickItem::childMouseEventFilter(item, event);
}

void KorvoFocusRingItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // isEnabled() is part of the focus policy and also changes when an ancestor is disabled, which
    // no setter here would notice.
    if (change == ItemEnabledHasChanged)
        updateFocusPolicy();
}

void KorvoFocusRingItem::updateFocusPolicy()
{
    const bool focusable = m_activatable && isEnabled();
    // Focus goes first: Qt refuses to turn tab focus off on the active focus item.
    if (!focusable && hasActiveFocus())
        setFocus(false);
    setActiveFocusOnTab(focusable);
}

void KorvoFocusRingItem::updateRing()
{
    // Several signals and focus events lead here for one change. Comparing with the stored state
    // lets showRingChanged go out once.
    const bool show = m_activatable && hasActiveFocus() && FocusHighlightMode::instance()->keyboard();
    if (show == m_showRing)
        return;
    m_showRing = show;
    Q_EMIT showRingChanged();
}

} // namespace korvo::ds

#include "moc_korvofocusring.cpp"
