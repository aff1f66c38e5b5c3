/*
 * Shows a breach sparkline by keeping its inputs and a painter object built from them. Each setter
 * returns early on an equal value, otherwise stores it and calls refresh, which replaces the
 * painter and schedules a repaint if the drawing differs. Painting then uses the painter already
 * at hand. A new input must pass through makePainter and refresh, or it never reaches the picture.
 */
#include "design_system/components/alarms/breachsparklineitem.h"

#include "design_system/painters/painttally.h"

#include <QPainter>

#include <cmath>

namespace korvo::ds {

BreachSparklineItem::BreachSparklineItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
    , m_painter(makePainter())
{
    setAntialiasing(true);
}

BreachSparklinePainter BreachSparklineItem::makePainter() const
{
    std::optional<int> breach;
    // A negative index means no breach is marked; 0 is a real index and is passed on.
    if (m_breachIndex >= 0)
        breach = m_breachIndex;
    std::optional<QColor> line;
    // A colour counts when its flag is set and it is valid; otherwise the painter receives no
    // value for it.
    if (m_hasLineColor && m_lineColor.isValid())
        line = m_lineColor;
    std::optional<QColor> grid;
    if (m_hasGridColor && m_gridColor.isValid())
        grid = m_gridColor;
    return BreachSparklinePainter(m_samples, m_limit, m_color, breach, line, grid, m_gridDivisions);
}

void BreachSparklineItem::refresh()
{
    BreachSparklinePainter next = makePainter();
    // Has to be asked before the move, which overwrites the painter being compared against.
    const bool changed = next.needsRepaint(m_painter);
    m_painter = std::move(next);
    // Emitted even when nothing needs redrawing, since a property did change: a line colour set
    // while its flag is off hands the painter the same values as before.
    Q_EMIT inputsChanged();
    if (changed)
        update();
}

void BreachSparklineItem::setSamples(const QList<double> &samples)
{
    const bool same = samples.size() == m_samples.size()
        && std::equal(samples.begin(), samples.end(), m_samples.begin(),
                      [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); });
    if (same)
        return;
    m_samples = samples;
    refresh();
}

void BreachSparklineItem::setLimit(double limit)
{
    if (limit == m_limit || (std::isnan(limit) && std::isnan(m_limit)))
        return;
    m_limit = limit;
    refresh();
}

void BreachSparklineItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    refresh();
}

void BreachSparklineItem::setBreachIndex(int index)
{
    if (index == m_breachIndex)
        return;
    m_breachIndex = index;
    refresh();
}

void BreachSparklineItem::setLineColor(const QColor &color)
{
    if (color == m_lineColor)
        return;
    m_lineColor = color;
    refresh();
}

void BreachSparklineItem::setHasLineColor(bool has)
{
    if (has == m_hasLineColor)
        return;
    m_hasLineColor = has;
    refresh();
}

void BreachSparklineItem::setGridColor(const QColor &color)
{
    if (color == m_gridColor)
        return;
    m_gridColor = color;
    refresh();
}

void BreachSparklineItem::setHasGridColor(bool has)
{
    if (has == m_hasGridColor)
        return;
    m_hasGridColor = has;
    refresh();
}

void BreachSparklineItem::setGridDivisions(int divisions)
{
    if (divisions == m_gridDivisions)
        return;
    m_gridDivisions = divisions;
    refresh();
}

void BreachSparklineItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    m_painter.paint(*painter, size());
}

void BreachSparklineItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ImagePaintedItem::geometryChange(newGeometry, oldGeometry);
    // The drawing depends on the size alone, so moving the item keeps the picture it has.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

} // namespace korvo::ds
