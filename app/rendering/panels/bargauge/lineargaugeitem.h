#pragma once
// Our linear gauge: a rounded track, the threshold bands beside it, boundary
// markers across it and a bar from the axis minimum to the value. Draws no
// text, so a value animation repaints only this item. The geometry is
// linearGaugeGeometry, which tests call directly.

#include "rendering/panels/bargauge/bargaugemodel.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct LinearGaugeGeometry {
    QRectF track;
    // The bar from the minimum to the value; empty at the minimum.
    QRectF bar;
    QList<QRectF> ranges;
    QList<QRectF> markers;
};

// In a box of `size`: the track 14 px thick with the band 6 px wide and 2 px
// off it on the far side (above a horizontal track, left of a vertical one),
// the pair centred across the box. Values outside [min, max] are clamped;
// an axis with min >= max places everything at the minimum.
[[nodiscard]] LinearGaugeGeometry linearGaugeGeometry(QSizeF size, bool vertical, double min, double max,
                                                      double value, const QList<bargauge::BarRange> &ranges,
                                                      const QList<double> &markers);

class LinearGaugeItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LinearGauge)
    Q_PROPERTY(korvo::BargaugeBar bar READ bar WRITE setBar NOTIFY changed)
    // The value the bar reaches now (animated by the caller).
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(bool vertical READ vertical WRITE setVertical NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
    Q_PROPERTY(QColor markerColor READ markerColor WRITE setMarkerColor NOTIFY changed)
public:
    explicit LinearGaugeItem(QQuickItem *parent = nullptr);

    [[nodiscard]] BargaugeBar bar() const { return m_bar; }
    void setBar(const BargaugeBar &bar);
    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);
    [[nodiscard]] bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    [[nodiscard]] QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color);
    [[nodiscard]] QColor markerColor() const { return m_markerColor; }
    void setMarkerColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    BargaugeBar m_bar;
    double m_value = 0;
    bool m_vertical = false;
    QColor m_trackColor;
    QColor m_markerColor;
};

} // namespace korvo
