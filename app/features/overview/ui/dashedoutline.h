#pragma once
// The threshold breach band's dashed outline: the geometry as plain
// functions, drawn by a small painted item.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include "design_system/painters/imagepainteditem.h"

namespace korvo {

inline constexpr double kDashLength = 4;
inline constexpr double kDashPeriod = 7; // a dash every 7 px: 3 px gaps

// The rounded rectangle of `radius` inset by half the stroke on every side;
// empty when the size is not positive.
[[nodiscard]] QPainterPath dashedOutlinePath(const QSizeF &size, double strokeWidth, double radius);
// Along each contour of `path`, from its start: dashes `dash` long every
// `period`; the last is cut at the contour's end.
[[nodiscard]] QList<QPolygonF> dashContours(const QPainterPath &path, double dash = kDashLength,
                                            double period = kDashPeriod);
// The dashes of the outline of `size`; none when the size is not positive.
[[nodiscard]] QList<QPolygonF> dashedOutline(const QSizeF &size, double strokeWidth, double radius);
// The length of a polyline.
[[nodiscard]] double polylineLength(const QPolygonF &line);

// DashedOutlinePainter: strokes the dashes in `color` at `strokeWidth`. Its
// picture is held once (an outline around the breach band is as large as
// the band), and not at all while the overview is hidden.
class DashedOutline : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY lookChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)

public:
    explicit DashedOutline(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    [[nodiscard]] double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    QColor m_color;
    double m_strokeWidth = 1;
    double m_radius = 16;
};

} // namespace korvo
