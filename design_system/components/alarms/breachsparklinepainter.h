#pragma once

// The breach sparkline as a plain value: the recent samples of one reading as
// a trend line over a fading fill, the broken limit as a dashed line and the
// sample where the breach began as a ringed dot. Every colour comes from the
// caller, so it draws the same in every appearance.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

#include <optional>
#include <utility>

class QPainter;

namespace korvo::ds {

class BreachSparklinePainter {
public:
    // `limit` NaN (or not finite) means no limit. Samples that are not finite
    // are gaps: they break the line and its fill and never move the range.
    BreachSparklinePainter(QList<double> samples, double limit, QColor color,
                           std::optional<int> breachIndex = std::nullopt,
                           std::optional<QColor> lineColor = std::nullopt,
                           std::optional<QColor> gridColor = std::nullopt, int gridDivisions = 5);

    // The value range mapped onto the drawing's height: the limit (or else the
    // first finite sample) widened by every finite sample, plus 5 % of the
    // span on each side, or ± 1 when the span is empty.
    [[nodiscard]] std::pair<double, double> verticalRange() const { return m_range; }

    // x of sample `index` across `width`: the first on the left edge, the last
    // on the right.
    [[nodiscard]] double xOf(int index, double width) const;
    // y of `value` in a drawing `height` tall, keeping 4 px at top and bottom.
    [[nodiscard]] double yOf(double value, double height) const;

    // Whether anything is drawn: two samples or more, one of them finite.
    [[nodiscard]] bool draws() const;
    // The trend's runs of consecutive finite samples, as points.
    [[nodiscard]] QList<QPolygonF> trendRuns(QSizeF size) const;
    // x of each vertical grid line; none without a grid colour.
    [[nodiscard]] QList<double> gridLines(double width) const;
    // The limit line's dashes as (start, end) along x: 4 px long, every 7 px
    // from 0, the last one cut at the right edge.
    [[nodiscard]] static QList<std::pair<double, double>> limitDashes(double width);
    // Where the breach marker sits; none without a valid breach index whose
    // sample is finite.
    [[nodiscard]] std::optional<QPointF> markerCentre(QSizeF size) const;

    // The colour of the trend line and its fill.
    [[nodiscard]] QColor trendColor() const { return m_lineColor.value_or(m_color); }
    [[nodiscard]] bool hasLimit() const;

    void paint(QPainter &painter, QSizeF size) const;
    // Whether the picture may differ from `previous`'s.
    [[nodiscard]] bool needsRepaint(const BreachSparklinePainter &previous) const;

    [[nodiscard]] const QList<double> &samples() const { return m_samples; }
    [[nodiscard]] double limit() const { return m_limit; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] std::optional<int> breachIndex() const { return m_breachIndex; }
    [[nodiscard]] std::optional<QColor> lineColor() const { return m_lineColor; }
    [[nodiscard]] std::optional<QColor> gridColor() const { return m_gridColor; }
    [[nodiscard]] int gridDivisions() const { return m_gridDivisions; }

private:
    QList<double> m_samples;
    double m_limit;
    QColor m_color;
    std::optional<int> m_breachIndex;
    std::optional<QColor> m_lineColor;
    std::optional<QColor> m_gridColor;
    int m_gridDivisions;
    std::pair<double, double> m_range;
};

} // namespace korvo::ds
