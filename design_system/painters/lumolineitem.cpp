#include "design_system/painters/lumolineitem.h"

namespace korvo::ds {

LumoLineItem::LumoLineItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_painter(LumoLinePainter::Inputs{})
{
    setAntialiasing(true);
}

void LumoLineItem::paint(QPainter *painter)
{
    m_painter.paint(*painter, size(), &m_glow);
}

} // namespace korvo::ds

#include "moc_lumolineitem.cpp"
