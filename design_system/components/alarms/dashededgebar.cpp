/*
 * Paints a column of dashes and wraps it in a Qt Quick item. The item keeps its colour inside a
 * small painter value, which setColor() replaces only when shouldRepaint() sees a difference. The
 * clip radius and the size belong to the item, and a change in either asks for its own update().
 */
#include "design_system/components/alarms/dashededgebar.h"

#include "design_system/painters/painttally.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace korvo::ds {

namespace {
constexpr double kEdgeDash = 4;
constexpr double kEdgeDashPeriod = 7;
} // namespace

DashedEdgeBarPainter::DashedEdgeBarPainter(QColor color)
    : m_color(color)
{
}

QList<QRectF> DashedEdgeBarPainter::dashes(QSizeF size)
{
    QList<QRectF> rects;
    if (!(size.width() > 0) || !(size.height() > 0))
        return rects;
    // A height of 16 gives dashes at 0, 7 and 14, the last one 2 high.
    for (int k = 0; k * kEdgeDashPeriod < size.height(); ++k) {
        const double top = k * kEdgeDashPeriod;
        rects.append(QRectF(0, top, size.width(), std::min(kEdgeDash, size.height() - top)));
    }
    return rects;
}

void DashedEdgeBarPainter::paint(QPainter &painter, QSizeF size) const
{
    for (const QRectF &dash : dashes(size))
        painter.fillRect(dash, m_color);
}

bool DashedEdgeBarPainter::shouldRepaint(const DashedEdgeBarPainter &old) const
{
    return m_color.rgba64() != old.m_color.rgba64();
}

DashedEdgeBar::DashedEdgeBar(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
}

void DashedEdgeBar::setColor(const QColor &color)
{
    DashedEdgeBarPainter next(color);
    // An equal colour stops here, with no signal and no repaint.
    if (!next.shouldRepaint(m_painter))
        return;
    m_painter = next;
    Q_EMIT colorChanged();
    update();
}

void DashedEdgeBar::setClipRadius(double radius)
{
    if (radius == m_clipRadius)
        return;
    m_clipRadius = radius;
    Q_EMIT clipRadiusChanged();
    update();
}

void DashedEdgeBar::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    if (m_clipRadius > 0) {
        QPainterPath corners;
        // The box is two radii wider than the item, so its right corners fall outside and only the
        // left ones cut the dashes: with width 4 and radius 8 the box is 20 wide and its right
        // corners start at x = 12.
        corners.addRoundedRect(QRectF(0, 0, width() + 2 * m_clipRadius, height()), m_clipRadius, m_clipRadius);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setClipPath(corners);
    }
    m_painter.paint(*painter, size());
}

void DashedEdgeBar::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ImagePaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move alone leaves the picture as it is.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

} // namespace korvo::ds
