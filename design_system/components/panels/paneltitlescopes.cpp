/*
 * Tells items inside a panel which title bar form was chosen, and how many title lines a group
 * reserves, by walking up the visual parents. The attached object looks up its nearest scope when
 * created and again when its item changes parent, then relays that scope's formChanged. The scope
 * also stretches its children to its own size and reports the tallest implicit height among them.
 * The reserve is a plain lookup with no signal, so its readers get the value of the moment.
 */
#include "design_system/components/panels/paneltitlescopes.h"

#include <algorithm>

namespace korvo::ds {

PanelTitleBarScopeAttached::PanelTitleBarScopeAttached(QObject *parent)
    : QObject(parent)
{
    // An attached parent that is not an item has no visual parent to follow; the lookup then
    // starts from null and the form stays none.
    if (auto *item = qobject_cast<QQuickItem *>(parent))
        connect(item, &QQuickItem::parentChanged, this, &PanelTitleBarScopeAttached::rebind);
    rebind();
}

void PanelTitleBarScopeAttached::rebind()
{
    PanelTitleBarScope *scope = PanelTitleBarScope::nearest(qobject_cast<QQuickItem *>(parent()));
    if (scope == m_scope)
        return;
    // Both are read before m_scope changes, since form() and present() answer from it. Moving
    // between two scopes of equal form stays silent, while moving from no scope into one whose
    // form is none still notifies through `present`.
    const PanelTitleBarForm before = form();
    const bool wasPresent = present();
    // The old scope must be dropped first, or its changes would still be relayed. On the first
    // call the connection is empty and this does nothing.
    disconnect(m_connection);
    m_scope = scope;
    if (scope)
        m_connection = connect(scope, &PanelTitleBarScope::formChanged, this, &PanelTitleBarScopeAttached::formChanged);
    if (before != form() || wasPresent != present())
        Q_EMIT formChanged();
}

bool PanelTitleBarScopeAttached::present() const { return !m_scope.isNull(); }

PanelTitleBarForm PanelTitleBarScopeAttached::form() const
{
    return m_scope ? m_scope->form() : PanelTitleBarForm::none;
}

PanelTitleBarScope::PanelTitleBarScope(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void PanelTitleBarScope::setForm(PanelTitleBarForm form)
{
    if (form == m_form)
        return;
    m_form = form;
    Q_EMIT formChanged();
}

double PanelTitleBarScope::contentHeight() const
{
    // Starting at 0 makes a scope without children report 0.
    double h = 0;
    for (const QQuickItem *child : childItems())
        h = std::max(h, child->implicitHeight());
    return h;
}

// The walk begins at `context` itself, so a scope passed in finds itself; null finds nothing.
PanelTitleBarScope *PanelTitleBarScope::nearest(const QQuickItem *context)
{
    for (const QQuickItem *item = context; item; item = item->parentItem())
        if (auto *scope = qobject_cast<PanelTitleBarScope *>(const_cast<QQuickItem *>(item)))
            return scope;
    return nullptr;
}

std::optional<PanelTitleBarForm> PanelTitleBarScope::maybeOf(const QQuickItem *context)
{
    if (const PanelTitleBarScope *scope = nearest(context))
        return scope->form();
    return std::nullopt;
}

PanelTitleBarScopeAttached *PanelTitleBarScope::qmlAttachedProperties(QObject *object)
{
    return new PanelTitleBarScopeAttached(object);
}

void PanelTitleBarScope::fillChildren()
{
    for (QQuickItem *child : childItems())
        child->setSize(size());
}

void PanelTitleBarScope::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move leaves the children alone, as their positions are relative to this item.
    if (newGeometry.size() != oldGeometry.size())
        fillChildren();
}

void PanelTitleBarScope::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange && value.item) {
        // Sized here because a child that arrives later would otherwise wait for the scope's next
        // resize.
        value.item->setSize(size());
        connect(value.item, &QQuickItem::implicitHeightChanged, this, &PanelTitleBarScope::contentHeightChanged);
        Q_EMIT contentHeightChanged();
    } else if (change == ItemChildRemovedChange && value.item) {
        // Cuts the height connection made on adding, so a child that leaves and returns is not
        // connected twice.
        disconnect(value.item, nullptr, this, nullptr);
        Q_EMIT contentHeightChanged();
    }
}

PanelTitleReserve::PanelTitleReserve(QQuickItem *parent)
    : QQuickItem(parent)
{
}

std::optional<int> PanelTitleReserve::maybeOf(const QQuickItem *context)
{
    // Unlike nearest(), this starts at the parent, so a reserve never finds itself.
    for (const QQuickItem *item = context ? context->parentItem() : nullptr; item; item = item->parentItem())
        if (const auto *reserve = qobject_cast<const PanelTitleReserve *>(item))
            return reserve->lines();
    return std::nullopt;
}

} // namespace korvo::ds

#include "moc_paneltitlescopes.cpp"
