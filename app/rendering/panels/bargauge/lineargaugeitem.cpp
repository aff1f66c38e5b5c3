/*
 * Computes the rectangles of a linear gauge and paints them. The geometry is a pure function that
 * maps axis values to fractions of the box; painting fills what it returns. The setters store a
 * property and, when it differs, emit one shared signal and schedule a repaint. The bar's length
 * follows the separate value property and not the number inside the bar object, so a caller can
 * animate it while the bar stays the same.
 */
#include "rendering/panels/bargauge/lineargaugeitem.h"

#include "design_system/painters/painttally.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace korvo {

namespace {

// The fraction of the axis at `value`: 0 at min, 1 at max.
double lgFraction(double value, double min, double max)
{
    // Written as a negation so that a NaN limit ends here too. Past this point the limits are
    // ordered, as clamp requires, and the divisor is positive. On an axis from 0 to 80, 20 gives
    // 0.25 and 100 gives 1, but an infinite value gives 0.
    if (!(min < max) || !std::isfinite(value))
        return 0.0;
    return (std::clamp(value, min, max) - min) / (max - min);
}

void lgRounded(QPainter *painter, const QRectF &rect, const QColor &color)
{
    if (rect.isEmpty())
        return;
    // Half the shorter side gives round ends; a bar 4 px long on a 14 px track gets radius 2.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter->fillPath(path, color);
}

} // namespace

LinearGaugeGeometry linearGaugeGeometry(QSizeF size, bool vertical, double min, double max, double value,
                                        const QList<bargauge::BarRange> &ranges, const QList<double> &markers)
{
    using namespace bargauge;
    LinearGaugeGeometry g;
    // Across the axis: band, 2 px, track; centred in the box.
    const double across = vertical ? size.width() : size.height();
    const double length = std::max(0.0, vertical ? size.height() : size.width());
    const double pair = rangeWidth + 2 + trackThickness;
    // With 6, 2 and 14 px the pair is 22 px, so a box 40 px across has the band at 9 and the track
    // at 17. In a box below 22 px the start is negative and the overhang is equal on both sides.
    const double start = (across - pair) / 2;
    const double bandAt = start;
    const double trackAt = start + rangeWidth + 2;
    const double trackMid = trackAt + trackThickness / 2;
    // Along the axis: horizontal runs left to right, vertical bottom to top.
    const auto span = [&](double from, double to, double at, double thickness) {
        // Vertical rectangles are flipped because y grows downwards: on an axis from 0 to 80 and
        // 200 px, the span 20 to 40 has a = 50 and b = 100, so its top is at 100 and its height
        // 50.
        const double a = lgFraction(from, min, max) * length;
        const double b = lgFraction(to, min, max) * length;
        if (vertical)
            return QRectF(at, length - b, thickness, b - a);
        return QRectF(a, at, b - a, thickness);
    };
    g.track = vertical ? QRectF(trackAt, 0, trackThickness, length) : QRectF(0, trackAt, length, trackThickness);
    g.bar = span(min, value, trackAt, trackThickness);
    // Keeps the order of the input, since paint pairs rectangles and colours by index.
    for (const BarRange &range : ranges)
        g.ranges.append(span(range.start, range.end, bandAt, rangeWidth));
    for (const double marker : markers) {
        // Centred on its value, so a marker at either end of the axis reaches half its width past
        // the track.
        const double along = lgFraction(marker, min, max) * length;
        const double across0 = trackMid - markerLength / 2;
        g.markers.append(vertical ? QRectF(across0, length - along - markerWidth / 2, markerLength, markerWidth)
                                  : QRectF(along - markerWidth / 2, across0, markerWidth, markerLength));
    }
    return g;
}

LinearGaugeItem::LinearGaugeItem(QQuickItem *parent)
    : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

// Compares the bar by value, so a rebuild that yields an equal bar causes no signal and no
// repaint.
void LinearGaugeItem::setBar(const BargaugeBar &bar)
{
    if (m_bar == bar)
        return;
    m_bar = bar;
    Q_EMIT changed();
    update();
}

void LinearGaugeItem::setValue(double value)
{
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT changed();
    update();
}

void LinearGaugeItem::setVertical(bool vertical)
{
    if (m_vertical == vertical)
        return;
    m_vertical = vertical;
    Q_EMIT changed();
    update();
}

void LinearGaugeItem::setTrackColor(const QColor &color)
{
    if (m_trackColor == color)
        return;
    m_trackColor = color;
    Q_EMIT changed();
    update();
}

void LinearGaugeItem::setMarkerColor(const QColor &color)
{
    if (m_markerColor == color)
        return;
    m_markerColor = color;
    Q_EMIT changed();
    update();
}

void LinearGaugeItem::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    const LinearGaugeGeometry g =
        linearGaugeGeometry(size(), m_vertical, m_bar.min, m_bar.max, m_value, m_bar.ranges, m_bar.markers);
    painter->setRenderHint(QPainter::Antialiasing);
    // The order matters: the bar covers the track it lies on, and the markers come last to stay
    // visible across both.
    lgRounded(painter, g.track, m_trackColor);
    for (qsizetype i = 0; i < g.ranges.size() && i < m_bar.ranges.size(); ++i)
        painter->fillRect(g.ranges.at(i), m_bar.ranges.at(i).color);
    lgRounded(painter, g.bar, m_bar.barColor);
    for (const QRectF &marker : g.markers)
        painter->fillRect(marker, m_markerColor);
}

} // namespace korvo
