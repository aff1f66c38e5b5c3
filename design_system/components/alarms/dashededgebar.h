#pragma once

#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace korvo::ds {

// The breach row's leading edge: 4 px dashes every 7 px down its height, so a
// breach that pages nobody never looks like an alarm's solid bar.
class DashedEdgeBarPainter {
public:
    explicit DashedEdgeBarPainter(QColor color);

    // The dashes across the full width from y = 0, the last one cut at the
    // bottom edge; none when the box is empty.
    [[nodiscard]] static QList<QRectF> dashes(QSizeF size);
    void paint(QPainter &painter, QSizeF size) const;
    // Only a new colour changes the picture of a box of the same size.
    [[nodiscard]] bool shouldRepaint(const DashedEdgeBarPainter &old) const;
    [[nodiscard]] QColor color() const { return m_color; }

private:
    QColor m_color;
};

// The bar as an item: as wide as it is set, as tall as its parent makes it.
// With `clipRadius` it follows the left corners of a box of that radius whose
// left edge it lines.
class DashedEdgeBar : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double clipRadius READ clipRadius WRITE setClipRadius NOTIFY clipRadiusChanged)

public:
    explicit DashedEdgeBar(QQuickItem *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_painter.color(); }
    void setColor(const QColor &color);
    [[nodiscard]] double clipRadius() const { return m_clipRadius; }
    void setClipRadius(double radius);
    [[nodiscard]] int paintCount() const { return m_paints; }
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();
    void clipRadiusChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    DashedEdgeBarPainter m_painter{Qt::transparent};
    double m_clipRadius = 0;
    int m_paints = 0;
};

} // namespace korvo::ds
