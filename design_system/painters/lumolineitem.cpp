/*
 * Connects the QML heartbeat line to its painter: each paint is counted in the tally, then drawn
 * with the item's own glow layer.
 */
#include "design_system/painters/lumolineitem.h"

#include "design_system/painters/painttally.h"

namespace korvo::ds {

LumoLineItem::LumoLineItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
    , m_painter(LumoLinePainter::Inputs{})
{
    setAntialiasing(true);
}

void LumoLineItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    m_painter.paint(*painter, size(), &m_glow);
}

} // namespace korvo::ds

#include "moc_lumolineitem.cpp"
