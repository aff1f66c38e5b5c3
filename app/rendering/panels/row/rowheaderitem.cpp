/*
 * Exposes a section header to assistive technology as one heading without children. The first
 * RowHeaderItem installs a factory that makes a RowHeaderAccessible for such items; that interface
 * holds no state and reads label, expansion and geometry from the item when asked. The item's
 * setters store the new value, notify accessibility clients if there are any, and then emit the
 * QML signal.
 */
#include "rowheaderitem.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

#include <mutex>

namespace korvo {

namespace {

class RowHeaderAccessible : public QAccessibleObject {
public:
    explicit RowHeaderAccessible(RowHeaderItem *item)
        : QAccessibleObject(item)
    {
    }

    // The cast needs no check because the factory below creates this interface only for a
    // RowHeaderItem.
    [[nodiscard]] RowHeaderItem *header() const { return static_cast<RowHeaderItem *>(object()); }

    QWindow *window() const override { return header()->window(); }
    QAccessibleInterface *parent() const override
    {
        // An item without a parent item reports its window as parent, and none when it is in no
        // window either.
        if (QQuickItem *parentItem = header()->parentItem())
            return QAccessible::queryAccessibleInterface(parentItem);
        return header()->window() ? QAccessible::queryAccessibleInterface(header()->window()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is answered; a request for a description, value or other text gets an
        // empty string.
        return t == QAccessible::Name ? header()->spokenLabel() : QString();
    }
    QRect rect() const override
    {
        const QQuickWindow *w = header()->window();
        if (!w)
            return {};
        // Clients expect screen coordinates, so the item's bounds go from item to scene and then,
        // through the window, to global. Without a window there is no such mapping and the
        // rectangle is empty.
        const QRectF scene = header()->mapRectToScene(QRectF(0, 0, header()->width(), header()->height()));
        return QRect(w->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::Heading; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.expandable = true;
        // expanded and collapsed are kept exact opposites, so one of them is set at any time.
        s.expanded = header()->expanded();
        s.collapsed = !header()->expanded();
        s.invisible = !header()->isVisible();
        return s;
    }
};

QAccessibleInterface *rowHeaderAccessibleFactory(const QString &, QObject *object)
{
    if (auto *item = qobject_cast<RowHeaderItem *>(object))
        return new RowHeaderAccessible(item);
    // Null tells Qt that this factory does not handle the object, and it goes on to the other
    // factories.
    return nullptr;
}

} // namespace

RowHeaderItem::RowHeaderItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Later factories are asked first, so this one comes before Qt Quick's.
    static std::once_flag installed;
    // The factory list is shared by the whole process, so a second header must not add the
    // function again.
    std::call_once(installed, [] { QAccessible::installFactory(&rowHeaderAccessibleFactory); });
}

void RowHeaderItem::setSpokenLabel(const QString &label)
{
    if (label == m_spokenLabel)
        return;
    // Stored before the event goes out, since a client may react by asking for the name at once.
    m_spokenLabel = label;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    Q_EMIT spokenLabelChanged();
}

void RowHeaderItem::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (QAccessible::isActive()) {
        // These bits mark which states changed, not their new values. Both are set because
        // expanded and collapsed flip together; clients read the new values from state().
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    Q_EMIT expandedChanged();
}

} // namespace korvo
