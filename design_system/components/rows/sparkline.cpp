/*
 * Draws a series of numbers as a line over a fading fill. The setters store a changed input, emit
 * its signal and request a repaint; paint() then rebuilds the line path from the current values
 * and item size, derives the area from it and draws both.
 */
#include "design_system/components/rows/sparkline.h"

#include "design_system/painters/painttally.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace sparkline {

std::optional<QPainterPath> linePath(const std::vector<double> &values, QSizeF size, double stroke)
{
    const auto n = values.size();
    const double w = size.width();
    const double h = size.height();
    // Two points are the minimum, as x divides by n - 1.
    if (n <= 1 || w <= 0 || h <= 0)
        return std::nullopt;
    const auto [minIt, maxIt] = std::minmax_element(values.begin(), values.end());
    const double min = *minIt;
    const double range = *maxIt - min;
    const double usable = std::clamp(h - 2 * stroke, 0.0, h);
    QPainterPath path;
    for (std::size_t j = 0; j < n; ++j) {
        const double x = double(j) * w / double(n - 1);
        // Larger values get a smaller y, with one stroke kept free at top and bottom. At height 40
        // and stroke 2, the values 3, 4, 5 land at 38, 20, 2. A flat series would divide by zero,
        // so it goes to the middle, 36 / 2 + 2 = 20.
        const double y = range == 0 ? usable / 2 + stroke : h - stroke - (values[j] - min) / range * usable;
        if (j == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    return path;
}

QPainterPath areaPath(const QPainterPath &line, QSizeF size)
{
    QPainterPath area = line;
    // The line ends at the right edge, so this drops straight down before running back along the
    // bottom.
    area.lineTo(size.width(), size.height());
    area.lineTo(0, size.height());
    area.closeSubpath();
    return area;
}

bool valuesDiffer(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != b.size())
        return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The negated equality makes a series containing NaN count as changed every time, so
        // setting it again repaints.
        if (!(a[i] == b[i])) // NaN never equals
            return true;
    }
    return false;
}

} // namespace sparkline

KorvoSparkline::KorvoSparkline(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

QList<double> KorvoSparkline::values() const
{
    return QList<double>(m_values.begin(), m_values.end());
}

void KorvoSparkline::setValues(const QList<double> &values)
{
    std::vector<double> next(values.begin(), values.end());
    if (!sparkline::valuesDiffer(m_values, next))
        return;
    m_values = std::move(next);
    Q_EMIT valuesChanged();
    update();
}

void KorvoSparkline::setLineColor(const QColor &color)
{
    if (m_lineColor == color)
        return;
    m_lineColor = color;
    Q_EMIT colorsChanged();
    update();
}

void KorvoSparkline::setFillColor(const QColor &color)
{
    if (m_fillColor == color)
        return;
    m_fillColor = color;
    Q_EMIT colorsChanged();
    update();
}

void KorvoSparkline::paint(QPainter *painter)
{
    // Counted before the early return, so a paint that draws nothing is tallied too.
    PaintTally::count(this);
    const QSizeF box = size();
    const auto line = sparkline::linePath(m_values, box);
    if (!line)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, box.height());
    QColor clear = m_fillColor;
    clear.setAlpha(0);
    gradient.setColorAt(0, m_fillColor);
    gradient.setColorAt(1, clear);
    // Filled first so that the line lies on top.
    painter->fillPath(sparkline::areaPath(*line, box), gradient);
    QPen pen(m_lineColor, sparkline::kStrokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->strokePath(*line, pen);
}

} // namespace korvo::ds

#include "moc_sparkline.cpp"
