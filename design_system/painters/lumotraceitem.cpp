/*
 * Paints the trace through its painter with the item's own glow layer, and turns an invalid grid
 * colour from QML into the empty optional the painter tests for.
 */
#include "design_system/painters/lumotraceitem.h"

#include "design_system/painters/painttally.h"

#include <QPainter>

namespace korvo::ds {

LumoTraceItem::LumoTraceItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
    , m_painter(LumoTracePainter::Inputs{})
{
    setAntialiasing(true);
}

void LumoTraceItem::setPaperGrid(const QColor &v)
{
    change([&](auto &i) { i.paperGrid = v.isValid() ? std::optional(v) : std::nullopt; });
}

void LumoTraceItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    m_painter.paint(*painter, size(), &m_glow);
}

} // namespace korvo::ds

#include "moc_lumotraceitem.cpp"
