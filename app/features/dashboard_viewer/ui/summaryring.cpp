#include "features/dashboard_viewer/ui/summaryring.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace korvo {

void paintSummaryRing(QPainter &painter, QSizeF size, const QColor &color)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const double radius = std::min(size.width(), size.height()) / 2 - 0.75;
    if (radius <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color);
    pen.setWidthF(1.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(size.width() / 2, size.height() / 2), radius, radius);
    painter.restore();
}

SummaryRingItem::SummaryRingItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void SummaryRingItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void SummaryRingItem::paint(QPainter *painter)
{
    paintSummaryRing(*painter, size(), m_color);
}

} // namespace korvo

#include "moc_summaryring.cpp"
