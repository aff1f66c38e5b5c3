/*
 * Passes sizes both ways between a slot and its single child: the child's implicit size goes up
 * through followChild(), and the slot's actual size comes down through geometryChange(). The
 * dialog scope builds on the slot as a marker that items look for among their enclosing objects,
 * and the route transition adds a progress value that its content can bind to.
 */
#include "modalslot.h"

#include "design_system/components/rows/enclosingitem.h"

namespace korvo::modal {

ModalSlot::ModalSlot(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void ModalSlot::setChild(QQuickItem *child)
{
    if (child == m_child)
        return;
    // Only the slot's own two connections are cut, so whatever else listens to the former child
    // stays connected.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_child = child;
    if (child) {
        child->setParentItem(this);
        m_connections = {
            connect(child, &QQuickItem::implicitWidthChanged, this, &ModalSlot::followChild),
            connect(child, &QQuickItem::implicitHeightChanged, this, &ModalSlot::followChild),
        };
        child->setPosition({0, 0});
        // geometryChange() passes on later changes only, so a new child has to be given the
        // present size here.
        child->setSize(size());
    }
    // Runs for a null child too, which brings the implicit size back to 0 x 0, and before the
    // signal, so its handlers read the new size.
    followChild();
    Q_EMIT childChanged();
}

void ModalSlot::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move of the slot needs nothing, since the child's position is relative to it.
    if (m_child && newGeometry.size() != oldGeometry.size())
        m_child->setSize(newGeometry.size());
}

void ModalSlot::followChild()
{
    // If a child of implicit size 300 x 200 is narrowed to 280 and its text wraps to 240, the slot
    // then reports 300 x 240.
    setImplicitSize(m_child ? m_child->implicitWidth() : 0, m_child ? m_child->implicitHeight() : 0);
}

KorvoDialogScopeAttached::KorvoDialogScopeAttached(QObject *parent)
    : QObject(parent)
{
}

bool KorvoDialogScopeAttached::hosts() const { return KorvoDialogScope::hosts(parent()); }

KorvoDialogScope::KorvoDialogScope(QQuickItem *parent)
    : ModalSlot(parent)
{
}

bool KorvoDialogScope::hosts(const QObject *context)
{
    return ds::isEnclosedBy<KorvoDialogScope>(context);
}

KorvoDialogScopeAttached *KorvoDialogScope::qmlAttachedProperties(QObject *object)
{
    // The attached object is owned by the object it is attached to, which is also where its
    // hosts() starts looking.
    return new KorvoDialogScopeAttached(object);
}

KorvoRouteTransition::KorvoRouteTransition(QQuickItem *parent)
    : ModalSlot(parent)
{
}

void KorvoRouteTransition::setProgress(double progress)
{
    // The comparison is relative, so any step to or from 0 counts as a change, however small, and
    // a closing transition can end at exactly 0.
    if (qFuzzyCompare(progress, m_progress))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

} // namespace korvo::modal

#include "moc_modalslot.cpp"
