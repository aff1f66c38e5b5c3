/*
 * Computes the shapes and texts of a state timeline as geometry in logical pixels, and draws that
 * geometry in a separate step. geometry() maps the segments of each lane onto the plot: those at
 * least one device pixel wide become bars, narrower ones add their coverage to PixelColumn votes,
 * and the bars' partly covered edge pixels join those votes at the end of the lane. paint() then
 * replays the lists without measuring anything again. Text measurements and on-colours live in
 * Caches behind a shared pointer, which lets the const methods fill them and makes copies of a
 * painter share them.
 */
#include "rendering/panels/statetimeline/statetimelinepainter.h"

#include "design_system/color/legibility.h"
#include "design_system/components/status/paintedtextpainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace korvo {

namespace {

// Device-pixel positions a hair off a whole number are taken as that number,
// so that a segment starting on a pixel edge records no sliver in the pixel
// before it (a sliver of an alarm colour would win that pixel's vote).
// Positions here are never negative (segments are clipped to the plot), so
// truncation is floor and the casts spare a library call per segment.
double timelineSnap(double p)
{
    const auto whole = static_cast<double>(static_cast<qint64>(p + 0.5));
    // The nearest whole number replaces p only within 1e-6: 2.9999999 becomes 3, while 2.4 stays
    // 2.4.
    return std::abs(p - whole) < 1e-6 ? whole : p;
}

double timelineFloor(double p)
{
    return static_cast<double>(static_cast<qint64>(p));
}

// The part of one edge pixel that a wide bar covers. The pointer refers into the lane's own
// segment list, so an entry is used only while that lane is being processed.
struct TimelineCoverage {
    const StateTimelineSegment *segment;
    double amount;
};

} // namespace

// Labels are keyed by name alone. That is enough because the font is fixed for a painter's life
// and a label that gets this far is elided to the same column width.
struct StateTimelinePainter::Caches {
    QHash<QString, Measured> labels;
    QHash<QPair<QString, QRgb>, Measured> cells;
    QHash<QRgb, QColor> onColors;
};

// Segments of one colour share an entry, found by a linear scan. New colours go to the end, and
// winner() relies on that order to settle ties.
void PixelColumn::add(const StateTimelineSegment &segment, double amount)
{
    const QRgb key = segment.color.rgba();
    for (Entry &entry : m_entries) {
        if (entry.color == key) {
            entry.amount += amount;
            // The family is only ever raised, so a later, milder segment of the same colour cannot
            // weaken the entry's vote.
            if (severityRank(segment.family) > severityRank(entry.family))
                entry.family = segment.family;
            return;
        }
    }
    m_entries.append(Entry{key, amount, segment.family});
}

std::optional<QColor> PixelColumn::winner() const
{
    const Entry *best = nullptr;
    for (const Entry &entry : m_entries) {
        if (!best) {
            best = &entry;
            continue;
        }
        const int rank = severityRank(entry.family);
        const int bestRank = severityRank(best->family);
        // Coverage counts only between equal ranks: an alarm covering 0.1 beats a neutral state
        // covering 0.9. The strict comparison keeps the earlier entry when both rank and amount
        // are equal.
        if (rank > bestRank || (rank == bestRank && entry.amount > best->amount))
            best = &entry;
    }
    if (!best)
        return std::nullopt;
    return QColor::fromRgba(best->color);
}

StateTimelinePainter::StateTimelinePainter(StateTimelinePainterInputs inputs)
    : m_inputs(std::move(inputs))
    , m_caches(std::make_shared<Caches>())
{
}

bool StateTimelinePainter::shouldRepaint(const StateTimelinePainter &old) const
{
    const StateTimelinePainterInputs &a = m_inputs;
    const StateTimelinePainterInputs &b = old.m_inputs;
    return a.devicePixelRatio != b.devicePixelRatio || a.windowStart != b.windowStart
        || a.windowEnd != b.windowEnd || a.showValue != b.showValue || a.rowHeight != b.rowHeight
        || a.lanes != b.lanes || !(a.labelStyle == b.labelStyle) || !(a.cellTextStyle == b.cellTextStyle);
}

QColor StateTimelinePainter::onColor(const QColor &fill)
{
    return ds::relativeLuminance(fill) > 0.5 ? QColor(0x1A, 0x1A, 0x1A) : QColor(Qt::white);
}

void StateTimelinePainter::addLabel(StateTimelineGeometry &g, const QString &name, double top, double height,
                                    double width) const
{
    if (name.isEmpty() || width <= 0)
        return;
    auto it = m_caches->labels.constFind(name);
    if (it == m_caches->labels.constEnd()) {
        const QFont &font = m_inputs.labelStyle.font;
        Measured m;
        // Four pixels of the column stay free, so a 64 px column leaves 60 px for the text before
        // it is elided.
        m.text = QFontMetricsF(font).elidedText(name, Qt::ElideRight, std::max(0.0, width - 4));
        ds::PaintedTextPainter layout(m.text, font, 1);
        layout.layout();
        m.width = layout.width();
        m.height = layout.height();
        m.baseline = layout.firstBaseline();
        it = m_caches->labels.insert(name, m);
    }
    // Centres the text in the whole lane, not in the bar: a 14 px high text in a 40 px lane starts
    // 13 px below the lane's top.
    g.labels.append(StateTimelineText{QPointF(0, top + (height - it->height) / 2), it->baseline, it->text,
                                      m_inputs.labelStyle.color});
}

void StateTimelinePainter::addCellText(StateTimelineGeometry &g, const StateTimelineSegment &segment,
                                       const QRectF &rect) const
{
    QColor color;
    // A text colour given by the segment wins; otherwise the contrast colour is worked out once
    // per distinct fill.
    if (segment.textColor) {
        color = *segment.textColor;
    } else {
        const QRgb fill = segment.color.rgba();
        auto on = m_caches->onColors.constFind(fill);
        if (on == m_caches->onColors.constEnd())
            on = m_caches->onColors.insert(fill, onColor(segment.color));
        color = *on;
    }
    const QPair<QString, QRgb> key(segment.text, color.rgba());
    auto it = m_caches->cells.constFind(key);
    if (it == m_caches->cells.constEnd()) {
        ds::PaintedTextPainter layout(segment.text, m_inputs.cellTextStyle.font, 1);
        layout.layout();
        it = m_caches->cells.insert(key, Measured{segment.text, layout.width(), layout.height(),
                                                  layout.firstBaseline()});
    }
    // A text that does not fit is left out rather than elided. With the inset of 8, a 50 px wide
    // bar takes texts up to 42 px, which leaves at least 4 px on each side once centred.
    if (it->width > rect.width() - kTextInset || it->height > rect.height())
        return;
    const QPointF topLeft(rect.center().x() - it->width / 2, rect.center().y() - it->height / 2);
    g.texts.append(StateTimelineText{topLeft, it->baseline, segment.text, color});
}

StateTimelineGeometry StateTimelinePainter::geometry(QSizeF size) const
{
    StateTimelineGeometry g;
    const StateTimelinePainterInputs &in = m_inputs;
    if (!in.lanes || in.lanes->isEmpty())
        return g;
    const double w = size.width();
    const double h = size.height();
    // Written as negated comparisons so that NaN sizes are turned away too.
    if (!(w > 0) || !(h > 0))
        return g;
    const double start = in.windowStart;
    const double end = in.windowEnd;
    if (!std::isfinite(start) || !std::isfinite(end) || end <= start)
        return g;
    const double span = end - start;
    const QList<StateTimelineLane> &lanes = *in.lanes;
    // A single named lane reserves the label column for all lanes, so that their time axes stay
    // aligned.
    const bool named = std::any_of(lanes.begin(), lanes.end(),
                                   [](const StateTimelineLane &lane) { return !lane.name.isEmpty(); });
    const double L = named ? kLabelWidth : 0;
    const double P = w - L;
    if (P <= 0)
        return g;
    const double R = L + P;
    const double H = h / static_cast<double>(lanes.size());
    // For example, a height of 120 with 3 lanes gives H = 40 and B = (40 - 4) * 0.8 = 28.8. With a
    // positive rowHeight, lanes of 4 px or less leave no bar and the geometry stays empty.
    const double B = (H - kLaneGap) * in.rowHeight;
    if (!(B > 0))
        return g;
    // The logical size of one device pixel: 0.5 at a ratio of 2. A ratio that is zero or negative
    // counts as 1.
    const double d = in.devicePixelRatio > 0 ? 1.0 / in.devicePixelRatio : 1.0;
    // Multiplications in the per-segment loop: device pixels per logical one
    // and logical pixels per millisecond.
    const double perDevicePixel = 1.0 / d;
    const double scale = P / span;
    g.labelWidth = L;
    g.laneHeight = H;
    g.barHeight = B;

    std::vector<PixelColumn> columns;
    columns.reserve(static_cast<std::size_t>(P / d) + 2);
    // Bar edges by device-pixel index, kept apart from the columns because they matter only where
    // a narrow segment has opened a column. Elsewhere the antialiased bar is drawn as it is.
    std::unordered_map<qint64, QVarLengthArray<TimelineCoverage, 2>> edges;
    for (qsizetype i = 0; i < lanes.size(); ++i) {
        const StateTimelineLane &lane = lanes[i];
        const double top = static_cast<double>(i) * H;
        addLabel(g, lane.name, top, H, L);
        const double y0 = top + (H - B) / 2;
        columns.clear();
        edges.clear();

        for (const StateTimelineSegment &segment : lane.segments) {
            double x0 = (segment.from - start) * scale + L;
            double x1 = (segment.to - start) * scale + L;
            // Skips empty and reversed segments, and those whose positions come out as NaN, before
            // clipping.
            if (!(x1 - x0 > 0))
                continue;
            x0 = std::max(x0, L);
            x1 = std::min(x1, R);
            if (x0 >= x1)
                continue;
            // Device-pixel positions count from the plot's left edge, so index 0 starts at L and
            // not at the item's edge.
            const double p0 = timelineSnap((x0 - L) * perDevicePixel);
            const double p1 = timelineSnap((x1 - L) * perDevicePixel);
            // The width is measured after clipping, so a long segment of which less than a device
            // pixel reaches into the window votes like a short one.
            if (x1 - x0 >= d) {
                const QRectF rect(x0, y0, x1 - x0, B);
                g.bars.append(StateTimelineFill{rect, segment.color, true});
                if (in.showValue && !segment.text.isEmpty())
                    addCellText(g, segment, rect);
                const double k0 = timelineFloor(p0);
                // Example at a ratio of 2 (d = 0.5) with p0 = 10.25 and p1 = 14.5: pixel 10 gets
                // 0.75 * 0.5 = 0.375 and, below, pixel 14 gets 0.5 * 0.5 = 0.25. An edge lying
                // exactly on a pixel boundary records nothing.
                if (p0 > k0)
                    edges[static_cast<qint64>(k0)].append({&segment, (std::min(p1, k0 + 1) - p0) * d});
                const double k1 = timelineFloor(p1);
                if (k1 != k0 && p1 > k1)
                    edges[static_cast<qint64>(k1)].append({&segment, (p1 - k1) * d});
            } else {
                const double first = timelineFloor(p0);
                // A narrow segment may straddle two pixels: from 3.7 to 4.2 it adds 0.3 * d to
                // pixel 3 and 0.2 * d to pixel 4. Ending exactly at 4 it stays in pixel 3, since
                // ceil(4) - 1 is 3.
                const double last = std::max(first, std::ceil(p1) - 1);
                for (double k = first; k <= last; ++k) {
                    const double amount = (std::min(p1, k + 1) - std::max(p0, k)) * d;
                    if (!(amount > 0))
                        continue;
                    const auto index = static_cast<qint64>(k);
                    // Only the last column is compared, so gathering a pixel's segments in one
                    // column relies on the lane's segments coming in ascending time order.
                    if (columns.empty() || columns.back().index() != index)
                        columns.emplace_back(index);
                    columns.back().add(segment, amount);
                }
            }
        }

        for (PixelColumn &column : columns) {
            // Bars join after the narrow segments, so at equal rank and equal coverage a narrow
            // segment's colour is kept.
            const auto found = edges.find(column.index());
            if (found != edges.end()) {
                for (const TimelineCoverage &coverage : found->second)
                    column.add(*coverage.segment, coverage.amount);
            }
            const std::optional<QColor> winner = column.winner();
            // A fully transparent winner draws nothing, which leaves whatever bar lies under that
            // pixel visible.
            if (!winner || winner->alpha() == 0)
                continue;
            // Clamped to the plot because its width need not be a whole number of device pixels:
            // with P = 100.25 at a ratio of 1, column 100 is only 0.25 wide.
            const double left = std::max(L, static_cast<double>(column.index()) * d + L);
            const double right = std::min(R, static_cast<double>(column.index() + 1) * d + L);
            g.columns.append(StateTimelineFill{QRectF(left, y0, right - left, B), *winner, false});
        }
    }
    return g;
}

// The fonts come from this painter's inputs while positions and baselines come from g, so g must
// have been computed with the same text styles.
void StateTimelinePainter::paint(QPainter &painter, const StateTimelineGeometry &g) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!g.labels.isEmpty()) {
        painter.setFont(m_inputs.labelStyle.font);
        for (const StateTimelineText &label : g.labels) {
            painter.setPen(label.color);
            // drawText() at a point places the baseline there, hence the shift down from the top
            // left corner.
            painter.drawText(label.topLeft + QPointF(0, label.baseline), label.text);
        }
    }
    painter.setPen(Qt::NoPen);
    QBrush brush(Qt::SolidPattern); // one brush for every fill
    for (const StateTimelineFill &bar : g.bars) {
        brush.setColor(bar.color);
        painter.setBrush(brush);
        painter.drawRoundedRect(bar.rect, kBarRadius, kBarRadius);
    }
    if (!g.texts.isEmpty()) {
        painter.setFont(m_inputs.cellTextStyle.font);
        for (const StateTimelineText &text : g.texts) {
            painter.setPen(text.color);
            painter.drawText(text.topLeft + QPointF(0, text.baseline), text.text);
        }
        // The texts set a pen; without this reset the columns below would be drawn with an
        // outline.
        painter.setPen(Qt::NoPen);
    }
    for (const StateTimelineFill &column : g.columns) {
        brush.setColor(column.color);
        painter.setBrush(brush);
        painter.drawRect(column.rect);
    }
    painter.restore();
}

} // namespace korvo
