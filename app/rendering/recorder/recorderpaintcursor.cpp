// The cursor overlay: the reading cursor with a dot on each pen and a
// readout card of their values (one more column per comparison track), or
// the caliper's band with each pen's change and the elapsed time.

#include "rendering/recorder/recorderpainthelpers.h"
#include "rendering/recorder/recorderpaintparts.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr std::array<double, 2> kCursorLineDash{3, 3};

// One pen's line in the readout card. The first value is the pen's own reading or change and
// history cells follow it. Index i is drawn under column label i, so a missing cell must stay in
// the list as nullopt rather than be left out.
struct CursorReadoutRow {
    QColor color;
    QString tag;
    QList<std::optional<QString>> values;
};

// The ring is a separate stroke with the brush switched off, centred on the edge of the fill:
// radius 4.5 with a 1.5 pen reaches out to 5.25. The painter keeps the ring pen and the empty
// brush afterwards.
void cursorDot(QPainter &p, QPointF centre, double radius, const QColor &fill, const QColor &ring)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(ring, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

// Measures every text before drawing anything, because the card goes beneath the text and its size
// depends on the widest entries. With column labels the values stand in right-aligned columns;
// without them only the first value of each row is drawn, against the card's right edge.
void cursorPaintReadout(QPainter &p, const RecorderPaintContext &c, const QString &header, const QList<CursorReadoutRow> &rows,
                  double anchorX, QStringList columnLabels)
{
    const RecorderStyle &style = c.style;
    const QRectF &plot = c.layout.plot();
    const RecorderText head = RecorderText::of(header, style.caption);
    const RecorderTextStyle tagStyle = style.tickLabel.withColor(style.textSecondary);
    const RecorderTextStyle labelStyle = style.tickLabel.withColor(style.textMuted);

    struct Row {
        RecorderText tag;
        QList<std::optional<RecorderText>> values;
    };
    QList<Row> laid;
    for (const CursorReadoutRow &row : rows) {
        Row r{RecorderText::of(row.tag, tagStyle), {}};
        const RecorderTextStyle valueStyle = style.label.withColor(row.color);
        for (const std::optional<QString> &value : row.values) {
            // An empty string counts as missing, so it adds no width or height and is skipped when
            // the row is drawn.
            if (value && !value->isEmpty())
                r.values.append(RecorderText::of(*value, valueStyle));
            else
                r.values.append(std::nullopt);
        }
        laid.append(std::move(r));
    }
    QList<RecorderText> labels;
    for (const QString &label : columnLabels)
        labels.append(RecorderText::of(label, labelStyle));

    double tagWidth = 0;
    for (const Row &row : laid)
        tagWidth = std::max(tagWidth, row.tag.width);
    QList<double> columnWidths;
    const bool withColumns = !labels.isEmpty();
    if (withColumns) {
        for (qsizetype i = 0; i < labels.size(); ++i) {
            double w = labels[i].width;
            for (const Row &row : laid) {
                if (i < row.values.size() && row.values[i])
                    w = std::max(w, row.values[i]->width);
            }
            columnWidths.append(w);
        }
        const auto contentWidth = [&] {
            double w = tagWidth;
            for (const double cw : columnWidths)
                w += cw + 14;
            return w;
        };
        // Columns fall away from the right until the card with its 16 px of padding fits the plot,
        // but the first one stays however narrow the plot is. With a 30 px tag and three 40 px
        // columns the card needs 30 + 3 × 54 + 16 = 208 px; in a 200 px plot one column goes and
        // 154 px remain.
        while (columnWidths.size() >= 2 && contentWidth() + 16 > plot.width()) {
            columnWidths.removeLast();
            labels.removeLast();
        }
    }
    // The rows still hold values for the dropped columns, so the drawing loop needs this count to
    // stay within rightEdges.
    const qsizetype kept = columnWidths.size();

    double content = head.width;
    if (withColumns) {
        double w = tagWidth;
        for (const double cw : columnWidths)
            w += cw + 14;
        content = std::max(content, w);
    } else {
        for (const Row &row : laid) {
            const double value = !row.values.isEmpty() && row.values.front() ? row.values.front()->width : 0;
            content = std::max(content, row.tag.width + 12 + value);
        }
    }
    const double cardWidth = content + 16;

    double labelLine = 0;
    for (const RecorderText &label : labels)
        labelLine = std::max(labelLine, label.height + 3);
    QList<double> rowHeights;
    double rowsHeight = 0;
    for (const Row &row : laid) {
        double h = row.tag.height;
        for (const std::optional<RecorderText> &value : row.values) {
            if (value)
                h = std::max(h, value->height);
        }
        rowHeights.append(h + 3);
        rowsHeight += h + 3;
    }
    // The 12 is 6 px of padding above and below, and the 3 is the gap under the header. A 14 px
    // header over two rows of 12 px text, without labels, gives 14 + 12 + 3 + 2 × 15 = 59.
    const double cardHeight = head.height + 12 + 3 + labelLine + rowsHeight;

    // The card prefers the right of the anchor and flips to the left when it would cross the
    // plot's edge. In a plot from 0 to 400, a 120 px card anchored at 300 would end at 434, so it
    // starts at 300 - 14 - 120 = 166.
    double left = anchorX + 14;
    if (left + cardWidth > plot.right())
        left = anchorX - 14 - cardWidth;
    // The flipped card can still start left of the plot. When the card is larger than the plot the
    // upper bound falls below the lower one, a case std::clamp leaves undefined.
    left = recorderClampSafe(left, plot.left(), plot.right() - cardWidth);
    const double top = recorderClampSafe(plot.top() + 8, plot.top(), plot.bottom() - cardHeight);

    p.setPen(QPen(style.frame, 1));
    p.setBrush(recorderAlphaBlend(recorderWithOpacity(style.accent, 0.06),
                                  recorderWithOpacity(style.background, 0.96)));
    p.drawRoundedRect(QRectF(left, top, cardWidth, cardHeight), 8, 8);

    QList<double> rightEdges;
    // Labels and values are both placed back from these edges, which keeps a column aligned. With
    // left 100, a 30 px tag and columns of 40 and 50, the edges are 192 and 256.
    double edge = left + 8 + tagWidth;
    for (const double cw : columnWidths) {
        edge += cw + 14;
        rightEdges.append(edge);
    }

    head.drawAt(p, QPointF(left + 8, top + 6));
    double line = top + 6 + head.height + 3;
    for (qsizetype i = 0; i < labels.size(); ++i)
        labels[i].drawAt(p, QPointF(rightEdges[i] - labels[i].width, line));
    line += labelLine;
    for (qsizetype r = 0; r < laid.size(); ++r) {
        const Row &row = laid[r];
        row.tag.drawAt(p, QPointF(left + 8, line));
        if (withColumns) {
            for (qsizetype i = 0; i < std::min(kept, row.values.size()); ++i) {
                if (row.values[i])
                    row.values[i]->drawAt(p, QPointF(rightEdges[i] - row.values[i]->width, line));
            }
        } else if (!row.values.isEmpty() && row.values.front()) {
            const RecorderText &value = *row.values.front();
            value.drawAt(p, QPointF(left + cardWidth - 8 - value.width, line));
        }
        line += rowHeights[r];
    }
}

} // namespace

// Reads cursorTimeMs without a check, so the caller must have made sure it is set, as
// RecorderPainter::paint does.
void paintRecorderCursor(QPainter &p, const RecorderPaintContext &c)
{
    const RecorderLayout &layout = c.layout;
    const QRectF &plot = layout.plot();
    const std::int64_t cursor = *c.in.cursorTimeMs;
    // A cursor time outside the view is shown at the nearer plot edge.
    const double x = std::clamp(layout.xOfMs(double(cursor)), plot.left(), plot.right());
    recorderDashLine(p, QPointF(x, plot.top()), QPointF(x, plot.bottom()), recorderWithOpacity(c.style.accent, 0.55),
                     kCursorLineDash, 1);
    // Where the layout has no value at this instant, the line stays but dots and card are left
    // out.
    if (layout.stateAt(double(cursor)) != TimeState::value)
        return;
    QList<CursorReadoutRow> rows;
    for (const RecorderSeries *pen : c.plotted) {
        const std::optional<NiceScale> &scale = c.scaleOf(*pen);
        const std::optional<RecorderPoint> sample = recorderNearestSample(*pen, cursor);
        // A pen without a scale, or whose nearest sample is empty, gets neither dot nor row, so
        // the two stay matched.
        if (!scale || !sample || !sample->hasValue())
            continue;
        // The dot takes its height from the nearest sample but its x from the cursor, so the dots
        // of all pens sit on the line even when their sample times differ.
        cursorDot(p, QPointF(x, RecorderPaintContext::yClamped(layout, *scale, sample->value)), 4.5, pen->color,
            c.style.background);
        CursorReadoutRow row{pen->color, pen->seriesShort, {recorderCursorValue(*pen, sample->value)}};
        row.values.append(recorderHistoryCells(cursor, c.in.history, *pen));
        rows.append(std::move(row));
    }
    if (rows.isEmpty())
        return;
    QStringList columns;
    // The first label heads the pen's own value and the tracks follow in list order. Without
    // history the list stays empty, which selects the card's form without columns.
    if (!c.in.history.isEmpty()) {
        columns.append(u"now"_s);
        for (const RecorderHistoryTrack &track : c.in.history)
            columns.append(track.label);
    }
    cursorPaintReadout(p, c, recorderClockText(cursor), rows, x, columns);
}

// Needs both the pinned and the cursor time, which it reads without a check. The band is filled
// first so that both lines and the dots lie on top of it.
void paintRecorderCaliper(QPainter &p, const RecorderPaintContext &c)
{
    const RecorderLayout &layout = c.layout;
    const QRectF &plot = layout.plot();
    const std::int64_t anchor = *c.in.pinnedTimeMs;
    const std::int64_t cursor = *c.in.cursorTimeMs;
    const double xa = std::clamp(layout.xOfMs(double(anchor)), plot.left(), plot.right());
    const double xc = std::clamp(layout.xOfMs(double(cursor)), plot.left(), plot.right());
    // The cursor may lie on either side of the anchor, so the corners are ordered to keep the
    // width from going negative.
    p.fillRect(QRectF(QPointF(std::min(xa, xc), plot.top()), QPointF(std::max(xa, xc), plot.bottom())),
               recorderWithOpacity(c.style.accent, 0.08));
    recorderDashLine(p, QPointF(xa, plot.top()), QPointF(xa, plot.bottom()), recorderWithOpacity(c.style.accent, 0.35),
                     kCursorLineDash, 1);
    recorderDashLine(p, QPointF(xc, plot.top()), QPointF(xc, plot.bottom()), recorderWithOpacity(c.style.accent, 0.6),
                     kCursorLineDash, 1);
    if (layout.stateAt(double(anchor)) != TimeState::value || layout.stateAt(double(cursor)) != TimeState::value)
        return;
    QList<CursorReadoutRow> rows;
    for (const RecorderSeries *pen : c.plotted) {
        const std::optional<NiceScale> &scale = c.scaleOf(*pen);
        const std::optional<RecorderPoint> a = recorderNearestSample(*pen, anchor);
        const std::optional<RecorderPoint> b = recorderNearestSample(*pen, cursor);
        // A change needs a reading at both ends; if either is missing the pen is passed over
        // before its first dot is drawn.
        if (!scale || !a || !b || !a->hasValue() || !b->hasValue())
            continue;
        cursorDot(p, QPointF(xa, RecorderPaintContext::yClamped(layout, *scale, a->value)), 4, pen->color,
            c.style.background);
        cursorDot(p, QPointF(xc, RecorderPaintContext::yClamped(layout, *scale, b->value)), 4, pen->color,
            c.style.background);
        // The change runs from anchor to cursor. The sign is written apart from the magnitude to
        // get a true minus sign: 120 at the anchor and 112 at the cursor give the minus sign and
        // then 8 as formatted for the pen. No change shows as plus.
        const double change = b->value - a->value;
        const QString sign = change >= 0 ? u"+"_s : u"\u2212"_s;
        rows.append({pen->color, pen->seriesShort, {sign + recorderCursorValue(*pen, std::abs(change))}});
    }
    if (rows.isEmpty())
        return;
    // The card follows the cursor's line, not the anchor's. The elapsed time is passed on signed,
    // so it is negative when the cursor is earlier than the anchor.
    cursorPaintReadout(p, c, u"\u0394 "_s + recorderDurationText(cursor - anchor), rows, xc, {});
}

} // namespace korvo
