#pragma once

#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace korvo::ds {

namespace sparkline {

inline constexpr double kStrokeWidth = 1.5;

// The line through the values across a box of `size`: the first point at the
// left edge, the last at the right; a flat series runs at mid-height. No path
// for one value or fewer, or an empty box.
[[nodiscard]] std::optional<QPainterPath> linePath(const std::vector<double> &values, QSizeF size,
                                                   double stroke = kStrokeWidth);
// The line continued to the bottom corners and closed, for the fill.
[[nodiscard]] QPainterPath areaPath(const QPainterPath &line, QSizeF size);
// Element-wise: a NaN compares as different.
[[nodiscard]] bool valuesDiffer(const std::vector<double> &a, const std::vector<double> &b);

} // namespace sparkline

// A stat card's sparkline: a line over a fill that fades to the bottom.
// Repaints only when its colours or values change.
class KorvoSparkline : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY colorsChanged)
public:
    explicit KorvoSparkline(QQuickItem *parent = nullptr);

    [[nodiscard]] QList<double> values() const;
    void setValues(const QList<double> &values);
    [[nodiscard]] QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    [[nodiscard]] QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void valuesChanged();
    void colorsChanged();

private:
    std::vector<double> m_values;
    QColor m_lineColor;
    QColor m_fillColor;
};

} // namespace korvo::ds
