/*
 * Copies scroll offsets between two pairs of items, header with body and frozen with rest. Each
 * setter passes its slot to watch(), which ties the item's offset signal to a sync method, and
 * that method calls link() to move the partner.
 */
#include "rendering/panels/table/tablescrolllink.h"

#include <QVariant>

namespace korvo {

TableScrollLink::TableScrollLink(QObject *parent) : QObject(parent) {}

void TableScrollLink::watch(QPointer<QQuickItem> &slot, QQuickItem *item, const char *signal, const char *method)
{
    if (slot == item)
        return;
    // The replaced item must stop reporting, or its moves would still trigger a sync.
    if (slot)
        disconnect(slot, nullptr, this, nullptr);
    slot = item;
    // The signal and slot are matched by name at run time, so the item must really have that
    // signal; a plain QQuickItem has none.
    if (item)
        connect(item, signal, this, method);
    Q_EMIT controllersChanged();
}

void TableScrollLink::setHeader(QQuickItem *item)
{
    watch(m_header, item, SIGNAL(contentXChanged()), SLOT(syncFromHeader()));
}

void TableScrollLink::setBody(QQuickItem *item)
{
    watch(m_body, item, SIGNAL(contentXChanged()), SLOT(syncFromBody()));
}

void TableScrollLink::setFrozen(QQuickItem *item)
{
    watch(m_frozen, item, SIGNAL(contentYChanged()), SLOT(syncFromFrozen()));
}

void TableScrollLink::setRest(QQuickItem *item)
{
    watch(m_rest, item, SIGNAL(contentYChanged()), SLOT(syncFromRest()));
}

void TableScrollLink::link(QQuickItem *source, QQuickItem *target, const char *property)
{
    if (m_linking || !source || !target)
        return;
    const double offset = source->property(property).toDouble();
    if (target->property(property).toDouble() == offset)
        return;
    // Setting the offset makes the target report its own change before setProperty() returns. If
    // the body moves to 120, the header follows and calls back through syncFromHeader(), and this
    // flag ends that call.
    m_linking = true;
    target->setProperty(property, offset);
    m_linking = false;
}

void TableScrollLink::syncFromHeader()
{
    link(m_header, m_body, "contentX");
}

void TableScrollLink::syncFromBody()
{
    link(m_body, m_header, "contentX");
}

void TableScrollLink::syncFromFrozen()
{
    link(m_frozen, m_rest, "contentY");
}

void TableScrollLink::syncFromRest()
{
    link(m_rest, m_frozen, "contentY");
}

} // namespace korvo
