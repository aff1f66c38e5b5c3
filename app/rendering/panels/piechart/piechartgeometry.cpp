/*
 * Works out positions from sizes and measured text, without drawing anything. The three layouts
 * build on each other: the legend's content size decides how piechartBodyLayout divides the body,
 * and the chart area left over is the size given to piechartDoughnutGeometry. Doughnut and legend
 * coordinates each start at their own area's top left corner, so whoever draws them must place the
 * areas. Angles are kept for every slice, even empty ones, while labels carry a slice index
 * because some slices have none.
 */
#include "rendering/panels/piechart/piechartgeometry.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvo {

namespace {

constexpr double pieLabelMargin = 5;  // between labels, and between ring and label
constexpr double pieElbow = 10;       // the connector's first leg beyond the ring
constexpr double pieMinChart = 64;    // the least doughnut square worth a legend beside it
constexpr double pieLegendGap = 8;
constexpr double pieSwatch = 10;
constexpr double pieSwatchGap = 6;
constexpr double pieEntryGap = 12;

QPointF piePointAt(QPointF centre, double radius, double degrees)
{
    // Sine and cosine swap their usual places so that 0 degrees points up and 90 points right; y
    // is subtracted because it grows downwards.
    const double rad = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::sin(rad), centre.y() - radius * std::cos(rad)};
}

// Keeps the labels of one side in order, `gap` apart, inside [0, height].
void pieSpreadLabels(QList<PiechartLabel *> side, double height)
{
    // Both passes below assume top to bottom order; without the sort, labels would be pushed past
    // each other and their connectors would cross.
    std::sort(side.begin(), side.end(),
              [](const PiechartLabel *a, const PiechartLabel *b) { return a->rect.center().y() < b->rect.center().y(); });
    // The first pass pushes overlapping labels down, and the second pushes them back up from the
    // bottom edge. With height 100 and three labels 14 high at tops 80, 85 and 90, the first pass
    // gives 80, 99 and 118, and the second gives 48, 67 and 86.
    double floor = 0;
    for (PiechartLabel *label : side) {
        if (label->rect.top() < floor)
            label->rect.moveTop(floor);
        floor = label->rect.bottom() + pieLabelMargin;
    }
    double ceiling = height;
    for (auto it = side.rbegin(); it != side.rend(); ++it) {
        PiechartLabel *label = *it;
        if (label->rect.bottom() > ceiling)
            label->rect.moveBottom(ceiling);
        ceiling = label->rect.top() - pieLabelMargin;
    }
    // Labels that passed the caller's fit test can end above the top edge only through rounding,
    // which this corrects.
    for (PiechartLabel *label : side) {
        if (label->rect.top() < 0)
            label->rect.moveTop(0);
    }
}

} // namespace

PiechartDoughnutGeometry piechartDoughnutGeometry(const QList<PiechartBody::Slice> &slices, const QSizeF &size,
                                                  bool showLabels, const QFont &labelFont)
{
    PiechartDoughnutGeometry g;
    g.centre = QPointF(size.width() / 2, size.height() / 2);
    const QFontMetricsF metrics(labelFont);
    // The widest text sets the room on both sides, which keeps the ring centred whichever side
    // that label falls on.
    double widest = 0;
    if (showLabels) {
        for (const PiechartBody::Slice &slice : slices)
            widest = std::max(widest, metrics.horizontalAdvance(slice.text));
    }
    double radius = 0.8 * std::min(size.width(), size.height()) / 2;
    if (showLabels) {
        // Beside the ring there must be room for the elbow, two margins before the text and one
        // after it. In a 200 by 200 area with a widest text of 60, this leaves 100 - 60 - 10 - 15
        // = 15, far less than the 80 the ring would otherwise take.
        const double besideLabels = size.width() / 2 - widest - pieElbow - 3 * pieLabelMargin;
        const double belowLabels = size.height() / 2 - metrics.height();
        radius = std::min({radius, besideLabels, belowLabels});
    }
    // Long labels can push the radius below zero, so it is held at 12, or at half the shorter side
    // where that is smaller. Labels may then reach past the area.
    g.outerRadius = std::max(radius, std::min(12.0, std::min(size.width(), size.height()) / 2));
    g.innerRadius = g.outerRadius * 0.5;

    // Negative values count as zero in both the total and the spans: 3, 1 and -2 give 270, 90 and
    // 0 degrees. If nothing is positive, every span is 0, which also avoids dividing by zero.
    double total = 0;
    for (const PiechartBody::Slice &slice : slices)
        total += std::max(0.0, slice.value);
    double angle = 0;
    for (const PiechartBody::Slice &slice : slices) {
        const double span = total > 0 ? 360.0 * std::max(0.0, slice.value) / total : 0;
        g.startAngles.append(angle);
        g.spanAngles.append(span);
        angle += span;
    }
    if (!showLabels)
        return g;

    QList<PiechartLabel *> left;
    QList<PiechartLabel *> right;
    g.labels.reserve(slices.size());
    for (qsizetype i = 0; i < slices.size(); ++i) {
        // A slice without a span gets no label, so from here on a label's index differs from its
        // slice's.
        if (g.spanAngles[i] <= 0)
            continue;
        const double mid = g.startAngles[i] + g.spanAngles[i] / 2;
        const QPointF edge = piePointAt(g.centre, g.outerRadius, mid);
        const QPointF elbow = piePointAt(g.centre, g.outerRadius + pieElbow, mid);
        // The side follows the middle of the slice: up to 180 degrees is right, the rest left. The
        // same test is repeated below and must stay identical, or a label would be counted on one
        // side and placed on the other.
        const bool onRight = std::sin(mid * std::numbers::pi / 180.0) >= 0;
        const double w = metrics.horizontalAdvance(slices[i].text);
        const double h = metrics.height();
        const double x = onRight ? g.centre.x() + g.outerRadius + pieElbow + 2 * pieLabelMargin
                                 : g.centre.x() - g.outerRadius - pieElbow - 2 * pieLabelMargin - w;
        PiechartLabel label{int(i), slices[i].text, QRectF(x, elbow.y() - h / 2, w, h), {edge, elbow}};
        g.labels.append(label);
    }
    // A side holds as many labels as fit one above the other; the labels of
    // the thinnest slices give way.
    const double lineStep = metrics.height() + pieLabelMargin;
    // A stack of n labels has n - 1 gaps, hence one margin is taken off. With text 14 high and a
    // height of 100, five labels need 90 and fit, while six need 109 and do not.
    const auto fits = [&](qsizetype count) { return count * lineStep - pieLabelMargin <= size.height(); };
    QList<int> dropped;
    for (const bool rightSide : {false, true}) {
        QList<qsizetype> side;
        for (qsizetype k = 0; k < g.labels.size(); ++k) {
            const double mid = g.startAngles[g.labels[k].slice] + g.spanAngles[g.labels[k].slice] / 2;
            if ((std::sin(mid * std::numbers::pi / 180.0) >= 0) == rightSide)
                side.append(k);
        }
        // Widest slices come first, so takeLast removes the thinnest. The sort is stable, so among
        // equal spans the later slice loses its label first.
        std::stable_sort(side.begin(), side.end(), [&](qsizetype a, qsizetype b) {
            return g.spanAngles[g.labels[a].slice] > g.spanAngles[g.labels[b].slice];
        });
        while (!side.isEmpty() && !fits(side.size()))
            dropped.append(g.labels[side.takeLast()].slice);
    }
    // Removal must precede the loop below, which stores pointers into g.labels; removing entries
    // afterwards would shift the elements under those pointers.
    g.labels.removeIf([&](const PiechartLabel &label) { return dropped.contains(label.slice); });
    for (PiechartLabel &label : g.labels) {
        const double mid = g.startAngles[label.slice] + g.spanAngles[label.slice] / 2;
        (std::sin(mid * std::numbers::pi / 180.0) >= 0 ? right : left).append(&label);
    }
    pieSpreadLabels(left, size.height());
    pieSpreadLabels(right, size.height());
    // The last connector point waits until the labels have been spread, so that the line ends at
    // the label's final height. Spreading moves labels only vertically, so the left edge still
    // tells the side.
    for (PiechartLabel &label : g.labels) {
        const bool onRight = label.rect.left() >= g.centre.x();
        const double endX = onRight ? label.rect.left() - 2 : label.rect.right() + 2;
        label.connector.append(QPointF(endX, label.rect.center().y()));
    }
    return g;
}

PiechartLegendLayout piechartLegendLayout(const QList<PiechartBody::Slice> &slices,
                                          PiechartBody::LegendPosition position, double width, const QFont &font)
{
    PiechartLegendLayout layout;
    const QFontMetricsF metrics(font);
    // A line is at least as high as the swatch, so small fonts do not make swatches overlap.
    const double lineHeight = std::max(metrics.height(), pieSwatch) + 4;
    const double avail = std::max(0.0, width);
    auto entryWidth = [&](const QString &label) {
        return pieSwatch + pieSwatchGap + metrics.horizontalAdvance(label);
    };
    if (position == PiechartBody::LegendPosition::right) {
        double widest = 0;
        for (const PiechartBody::Slice &slice : slices)
            widest = std::max(widest, entryWidth(slice.label));
        const double columnWidth = std::min(widest, avail);
        double y = 0;
        for (const PiechartBody::Slice &slice : slices) {
            const double textWidth = std::max(0.0, columnWidth - pieSwatch - pieSwatchGap);
            layout.entries.append({QRectF(0, y + (lineHeight - pieSwatch) / 2, pieSwatch, pieSwatch),
                                   QRectF(pieSwatch + pieSwatchGap, y, textWidth, lineHeight),
                                   metrics.elidedText(slice.label, Qt::ElideRight, textWidth)});
            y += lineHeight;
        }
        layout.contentSize = QSizeF(columnWidth, y);
        return layout;
    }
    // Bottom: fill lines left to right, then centre each line.
    double y = 0;
    qsizetype lineStart = 0;
    double x = 0;
    // Shifts the entries from lineStart up to end. It must run before lineStart moves on, and the
    // width passed in leaves out the gap after the last entry, which would pull the line off
    // centre.
    auto centreLine = [&](qsizetype end, double lineWidth) {
        const double shift = std::max(0.0, (avail - lineWidth) / 2);
        for (qsizetype k = lineStart; k < end; ++k) {
            layout.entries[k].swatch.translate(shift, 0);
            layout.entries[k].text.translate(shift, 0);
        }
    };
    for (const PiechartBody::Slice &slice : slices) {
        double w = std::min(entryWidth(slice.label), avail);
        // An entry is at most as wide as a line, and x > 0 keeps the first entry of a line from
        // wrapping again. With 200 available and widths 80, 70 and 60, the first two take 162 and
        // shift by 19; the third would end at 234, so it starts a new line.
        if (x > 0 && x + w > avail) {
            centreLine(layout.entries.size(), x - pieEntryGap);
            lineStart = layout.entries.size();
            x = 0;
            y += lineHeight;
        }
        const double textWidth = std::max(0.0, w - pieSwatch - pieSwatchGap);
        layout.entries.append({QRectF(x, y + (lineHeight - pieSwatch) / 2, pieSwatch, pieSwatch),
                               QRectF(x + pieSwatch + pieSwatchGap, y, textWidth, lineHeight),
                               metrics.elidedText(slice.label, Qt::ElideRight, textWidth)});
        x += w + pieEntryGap;
    }
    // The loop closes a line only when the next one starts, so the last line is centred and
    // counted here. Without slices the height stays 0.
    if (!layout.entries.isEmpty()) {
        centreLine(layout.entries.size(), x - pieEntryGap);
        y += lineHeight;
    }
    layout.contentSize = QSizeF(avail, y);
    return layout;
}

PiechartBodyLayout piechartBodyLayout(const QSizeF &body, bool showLegend, PiechartBody::LegendPosition position,
                                      const QSizeF &legendContent)
{
    PiechartBodyLayout layout;
    const QRectF all(QPointF(0, 0), body);
    layout.chart = all;
    // A size counts as empty when either side is zero, so a legend without entries leaves the
    // whole body to the chart.
    if (!showLegend || legendContent.isEmpty())
        return layout;
    if (position == PiechartBody::LegendPosition::right) {
        const double w = std::min(legendContent.width(), 0.4 * body.width());
        const double chartWidth = body.width() - w - pieLegendGap;
        // Returning here keeps the chart at the full body and legendShown false. In a body 110
        // wide with a legend of 60, the legend is cut to 44, leaving 58 for the chart, so the
        // legend is dropped.
        if (std::min(chartWidth, body.height()) < pieMinChart)
            return layout;
        const double h = std::min(legendContent.height(), body.height());
        layout.chart = QRectF(0, 0, chartWidth, body.height());
        layout.legend = QRectF(body.width() - w, (body.height() - h) / 2, w, h);
    } else {
        const double h = std::min(legendContent.height(), 0.4 * body.height());
        const double chartHeight = body.height() - h - pieLegendGap;
        if (std::min(chartHeight, body.width()) < pieMinChart)
            return layout;
        layout.chart = QRectF(0, 0, body.width(), chartHeight);
        // The area spans the full body width, unlike the one on the right, because the lines were
        // already centred within that width.
        layout.legend = QRectF(0, body.height() - h, body.width(), h);
    }
    layout.legendShown = true;
    return layout;
}

} // namespace korvo
