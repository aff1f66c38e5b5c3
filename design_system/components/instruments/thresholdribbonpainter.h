#pragma once

// The threshold ribbon's strip and label row as plain values and functions:
// the strip's bands on a rounded track with the needle at the shown value,
// and where each label under it goes.

#include "design_system/components/instruments/bandmath.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace korvo::ds {

// A text under the ribbon at its value; a non-finite value hides it. No
// colour means the secondary text colour.
struct RibbonLabel {
    double value = 0;
    QString text;
    std::optional<QColor> color;

    friend bool operator==(const RibbonLabel &a, const RibbonLabel &b);
};

// One band's stretch of the strip.
struct RibbonBandRect {
    double x1 = 0;
    double x2 = 0;
    QColor color;

    friend bool operator==(const RibbonBandRect &a, const RibbonBandRect &b)
    {
        return a.x1 == b.x1 && a.x2 == b.x2 && a.color.rgba() == b.color.rgba();
    }
};

class ThresholdRibbonPainter {
public:
    ThresholdRibbonPainter(QList<GaugeBand> bands, double value, double displayValue, QColor markerColor,
                           QColor trackColor, double inactiveOpacity, QList<double> marks);

    // Both follow the target value, not the shown one.
    [[nodiscard]] BandDomain domain() const { return bandDomainOf(m_bands, m_marks, m_value); }
    [[nodiscard]] std::optional<int> activeBandIndex() const { return activeBandIndexOf(m_bands, m_value); }

    // The bands' stretches on a strip `width` wide, in paint order.
    [[nodiscard]] QList<RibbonBandRect> bandRects(double width) const;
    // The needle's x, none when the shown value is not finite.
    [[nodiscard]] std::optional<double> needleX(double width) const;

    void paint(QPainter &painter, QSizeF size) const;
    [[nodiscard]] bool shouldRepaint(const ThresholdRibbonPainter &old) const;

    [[nodiscard]] const QList<GaugeBand> &bands() const { return m_bands; }
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double displayValue() const { return m_displayValue; }
    [[nodiscard]] ThresholdRibbonPainter withDisplayValue(double displayValue) const;

private:
    QList<GaugeBand> m_bands;
    double m_value;
    double m_displayValue;
    QColor m_markerColor;
    QColor m_trackColor;
    double m_inactiveOpacity;
    QList<double> m_marks;
};

// The left edge of a label of `textWidth` in a row `rowWidth` wide: centred
// on its value, pushed back inside the row at either end.
[[nodiscard]] double ribbonLabelLeft(double value, double textWidth, double rowWidth, const BandDomain &domain);

struct RibbonPlacedLabel {
    QPointF topLeft;
    double width = 0;
    QString text;
    QColor color;
};

struct RibbonLabelRow {
    QList<RibbonPlacedLabel> labels;
    double height = 0; // the tallest placed label; 0 when none is placed
    double right = 0;  // the furthest right edge of a placed label
};

// Places the labels with finite values, measured in `font` (merged over the
// ambient font by the caller).
[[nodiscard]] RibbonLabelRow ribbonLabelRow(const QList<RibbonLabel> &labels, const BandDomain &domain,
                                            double rowWidth, const QFont &font, const QColor &defaultColor);

} // namespace korvo::ds
