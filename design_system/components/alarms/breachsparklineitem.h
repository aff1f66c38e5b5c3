#pragma once

#include "design_system/components/alarms/breachsparklinepainter.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace korvo::ds {

// The item behind BreachSparkline.qml: it takes the width its parent gives
// and draws in its own height. It repaints only when its painter says the
// picture changed (or its size did).
class BreachSparklineItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Oldest first.
    Q_PROPERTY(QList<double> samples READ samples WRITE setSamples NOTIFY inputsChanged)
    // NaN: no limit.
    Q_PROPERTY(double limit READ limit WRITE setLimit NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    // -1 (any index outside the samples): no marker.
    Q_PROPERTY(int breachIndex READ breachIndex WRITE setBreachIndex NOTIFY inputsChanged)
    // Used only with hasLineColor; otherwise the line takes `color`.
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY inputsChanged)
    Q_PROPERTY(bool hasLineColor READ hasLineColor WRITE setHasLineColor NOTIFY inputsChanged)
    // Used only with hasGridColor; otherwise no grid.
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY inputsChanged)
    Q_PROPERTY(bool hasGridColor READ hasGridColor WRITE setHasGridColor NOTIFY inputsChanged)
    Q_PROPERTY(int gridDivisions READ gridDivisions WRITE setGridDivisions NOTIFY inputsChanged)

public:
    explicit BreachSparklineItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QList<double> samples() const { return m_samples; }
    void setSamples(const QList<double> &samples);
    [[nodiscard]] double limit() const { return m_limit; }
    void setLimit(double limit);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] int breachIndex() const { return m_breachIndex; }
    void setBreachIndex(int index);
    [[nodiscard]] QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    [[nodiscard]] bool hasLineColor() const { return m_hasLineColor; }
    void setHasLineColor(bool has);
    [[nodiscard]] QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor &color);
    [[nodiscard]] bool hasGridColor() const { return m_hasGridColor; }
    void setHasGridColor(bool has);
    [[nodiscard]] int gridDivisions() const { return m_gridDivisions; }
    void setGridDivisions(int divisions);

    [[nodiscard]] const BreachSparklinePainter &painter() const { return m_painter; }
    [[nodiscard]] int paintCount() const { return m_paints; }
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inputsChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    [[nodiscard]] BreachSparklinePainter makePainter() const;
    void refresh();

    QList<double> m_samples;
    double m_limit = std::numeric_limits<double>::quiet_NaN();
    QColor m_color = Qt::black;
    int m_breachIndex = -1;
    QColor m_lineColor;
    bool m_hasLineColor = false;
    QColor m_gridColor;
    bool m_hasGridColor = false;
    int m_gridDivisions = 5;
    BreachSparklinePainter m_painter;
    int m_paints = 0;
};

} // namespace korvo::ds
