#pragma once
// Where the parts of a pie chart body go: the doughnut and its outside data
// labels, the legend entries, and how the body is shared between chart and
// legend. Plain functions of sizes and measured texts, so tests reach them.

#include "rendering/panels/piechart/piechartbody.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace korvo {

struct PiechartLabel {
    int slice = 0;
    QString text;
    QRectF rect;            // where the text is drawn
    QList<QPointF> connector; // ring edge, elbow, label end
};

struct PiechartDoughnutGeometry {
    QPointF centre;
    double outerRadius = 0;
    double innerRadius = 0;
    // Per slice, in degrees, clockwise from twelve o'clock.
    QList<double> startAngles;
    QList<double> spanAngles;
    QList<PiechartLabel> labels;
};

// The ring fills 80 % of the shorter half-side (less when labels need the
// room), the hole is half the ring's radius; labels sit outside on the side
// of their slice's middle, moved apart when they would overlap.
[[nodiscard]] PiechartDoughnutGeometry piechartDoughnutGeometry(const QList<PiechartBody::Slice> &slices,
                                                                const QSizeF &size, bool showLabels,
                                                                const QFont &labelFont);

struct PiechartLegendEntry {
    QRectF swatch;
    QRectF text;
    QString label;
};

struct PiechartLegendLayout {
    QList<PiechartLegendEntry> entries;
    QSizeF contentSize;
};

// Right: one entry per line, as wide as the widest (at most `width`, longer
// labels elide). Bottom: entries flow in centred lines within `width`.
[[nodiscard]] PiechartLegendLayout piechartLegendLayout(const QList<PiechartBody::Slice> &slices,
                                                        PiechartBody::LegendPosition position, double width,
                                                        const QFont &font);

struct PiechartBodyLayout {
    QRectF chart;
    QRectF legend;        // the visible legend area; its content may scroll
    bool legendShown = false;
};

// The legend takes at most 40 % of the body on its side and is dropped when
// it would leave the doughnut less than a small square.
[[nodiscard]] PiechartBodyLayout piechartBodyLayout(const QSizeF &body, bool showLegend,
                                                    PiechartBody::LegendPosition position,
                                                    const QSizeF &legendContent);

} // namespace korvo
