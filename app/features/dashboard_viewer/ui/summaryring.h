#pragma once
// The all-normal mark of the summary strip: a thin circle in the ring's
// colour. Repaints only when the colour changes.

#include <QColor>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace korvo {

// A circle stroked 1.5 wide, centred, of radius half the shorter side less
// 0.75; nothing when either side is 0 or less.
void paintSummaryRing(QPainter &painter, QSizeF size, const QColor &color);

class SummaryRingItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit SummaryRingItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color;
};

} // namespace korvo
