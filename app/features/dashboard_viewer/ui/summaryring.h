#pragma once
// The all-normal mark of the summary strip: a thin circle in the ring's
// colour. Repaints only when the colour changes.

#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace korvo {

class RingPainter {
public:
    explicit RingPainter(QColor color);

    // A circle stroked 1.5 wide, centred, of radius half the shorter side
    // less 0.75; nothing when either side is 0 or less.
    void paint(QPainter &painter, QSizeF size) const;
    [[nodiscard]] bool shouldRepaint(const RingPainter &previous) const { return previous.m_color != m_color; }

private:
    QColor m_color;
};

// The ring as an item (QML: SummaryRing), a square of 8 × the type scale.
class Ring : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SummaryRing)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit Ring(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color;
};

} // namespace korvo
