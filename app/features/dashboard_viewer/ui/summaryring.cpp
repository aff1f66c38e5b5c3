/*
 * Paints a thin circle centred in the item. The drawing sits in a small painter class that holds
 * only a colour; the item builds one for each paint, and also to decide whether a new colour needs
 * a repaint.
 */
#include "features/dashboard_viewer/ui/summaryring.h"

#include "design_system/painters/painttally.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace korvo {

RingPainter::RingPainter(QColor color)
    : m_color(std::move(color))
{
}

void RingPainter::paint(QPainter &painter, QSizeF size) const
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // The pen straddles its path, so half of its 1.5 width is taken off to keep the stroke inside:
    // an 8 × 8 item gets radius 3.25 and an outer edge at 4.
    const double radius = std::min(size.width(), size.height()) / 2 - 0.75;
    if (radius <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(m_color);
    pen.setWidthF(1.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(size.width() / 2, size.height() / 2), radius, radius);
    painter.restore();
}

Ring::Ring(QQuickItem *parent)
    : ds::ImagePaintedItem(parent)
{
}

void Ring::setColor(const QColor &color)
{
    // An equal colour stops here, with neither a signal nor a repaint.
    if (!RingPainter(color).shouldRepaint(RingPainter(m_color)))
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void Ring::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    RingPainter(m_color).paint(*painter, size());
}

} // namespace korvo

#include "moc_summaryring.cpp"
