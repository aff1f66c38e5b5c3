/*
 * Draws a dashed rounded outline by cutting the dashes out of the geometry itself.
 * dashedOutlinePath() makes the contour, dashContours() flattens it to polygons and has cut() take
 * one stretch per dash, and the item strokes each resulting polyline. The dashes are computed anew
 * on each paint from the current size, stroke width and radius.
 */
#include "features/overview/ui/dashedoutline.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace korvo {

QPainterPath dashedOutlinePath(const QSizeF &size, double strokeWidth, double radius)
{
    QPainterPath path;
    // The negated comparisons also catch NaN sizes.
    if (!(size.width() > 0) || !(size.height() > 0))
        return path;
    // A stroke is centred on its path, so the inset keeps it inside the item: 100 x 40 with stroke
    // 2 gives a rectangle from (1, 1) to (99, 39).
    const double half = strokeWidth / 2;
    const QRectF rect(QPointF(half, half), QPointF(size.width() - half, size.height() - half));
    // The radius is capped at half the shorter side, 19 for that 98 x 38 rectangle. A stroke wider
    // than the item makes a side negative; the radius then becomes 0 and normalized() puts the
    // corners back in order.
    const double r = std::max(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}));
    path.addRoundedRect(rect.normalized(), r, r);
    return path;
}

double polylineLength(const QPolygonF &line)
{
    double length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += QLineF(line.at(i - 1), line.at(i)).length();
    return length;
}

namespace {

// The stretch of `line` from `from` to `to` (lengths along it).
QPolygonF cut(const QPolygonF &line, double from, double to)
{
    QPolygonF piece;
    double walked = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF segment(line.at(i - 1), line.at(i));
        const double length = segment.length();
        const double start = walked;
        const double end = walked + length;
        walked = end;
        // Segments without length are skipped because the positions below divide by the length.
        if (end < from || length <= 0)
            continue;
        if (start > to)
            break;
        const double a = std::max(from, start);
        const double b = std::min(to, end);
        const QPointF pa = segment.pointAt((a - start) / length);
        // Later segments begin where the last one ended, so only the first adds its start. With
        // two sides of 10, the stretch from 7 to 11 gets points at 7, 10 and 11 and bends round
        // the corner.
        if (piece.isEmpty())
            piece << pa;
        piece << segment.pointAt((b - start) / length);
    }
    return piece;
}

} // namespace

QList<QPolygonF> dashContours(const QPainterPath &path, double dash, double period)
{
    QList<QPolygonF> dashes;
    // A period of 0 would keep the loop below from ever advancing.
    if (dash <= 0 || period <= 0)
        return dashes;
    for (const QPolygonF &contour : path.toSubpathPolygons()) {
        const double length = polylineLength(contour);
        if (length <= 0)
            continue;
        // With dash 4 and period 7, a contour of length 23 gives 0-4, 7-11, 14-18 and a short
        // 21-23. The pattern starts afresh on each contour.
        for (double start = 0; start < length; start += period) {
            const QPolygonF piece = cut(contour, start, std::min(length, start + dash));
            if (piece.size() >= 2)
                dashes.append(piece);
        }
    }
    return dashes;
}

QList<QPolygonF> dashedOutline(const QSizeF &size, double strokeWidth, double radius)
{
    return dashContours(dashedOutlinePath(size, strokeWidth, radius));
}

DashedOutline::DashedOutline(QQuickItem *parent)
    : korvo::ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
    // One connection repaints for all the setters, which therefore just emit the signal.
    connect(this, &DashedOutline::lookChanged, this, [this] { update(); });
}

void DashedOutline::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT lookChanged();
}

void DashedOutline::setStrokeWidth(double width)
{
    if (width == m_strokeWidth)
        return;
    m_strokeWidth = width;
    Q_EMIT lookChanged();
}

void DashedOutline::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT lookChanged();
}

void DashedOutline::paint(QPainter *painter)
{
    const QList<QPolygonF> dashes = dashedOutline(size(), m_strokeWidth, m_radius);
    if (dashes.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth);
    // Qt's default square cap would lengthen a dash by half the stroke at both ends: at stroke 2,
    // a gap of 3 would shrink to 1.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    for (const QPolygonF &dash : dashes)
        painter->drawPolyline(dash);
}

} // namespace korvo
