// The layers behind the pens: background, unfetched ground, normal shading,
// value axes, threshold bands and limit rules.

#include "rendering/recorder/recorderpainthelpers.h"
#include "rendering/recorder/recorderpaintparts.h"

#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace korvo {

namespace {

constexpr std::array<double, 2> kGroundRuleDash{4, 3};

double groundClampInto(double v, const NiceScale &scale) { return std::max(scale.min, std::min(scale.max, v)); }

// The full-width rectangle between two values of a scale.
QRectF groundValueBand(const RecorderLayout &layout, const NiceScale &scale, double a, double b)
{
    // A larger value has the smaller y, so the corners are ordered by pixel and the rectangle has
    // no negative height whichever way round a and b come.
    const QRectF &plot = layout.plot();
    const double ya = RecorderPaintContext::yClamped(layout, scale, a);
    const double yb = RecorderPaintContext::yClamped(layout, scale, b);
    return QRectF(QPointF(plot.left(), std::min(ya, yb)), QPointF(plot.right(), std::max(ya, yb)));
}

// The rectangle between two instants over the plot's height, when they are
// in order inside the view and at least a quarter pixel apart.
std::optional<QRectF> groundTimeBand(const RecorderLayout &layout, double a, double b)
{
    const double lo = layout.viewStartMs();
    const double hi = layout.viewEndMs();
    // Clamping to the view first makes a stretch outside it collapse: in a view of 1000 to 2000,
    // 200 to 800 becomes 1000 to 1000 and is refused, while 500 to 1500 becomes 1000 to 1500.
    // Instants in reverse order are refused by the same test.
    const double ca = std::max(lo, std::min(hi, a));
    const double cb = std::max(lo, std::min(hi, b));
    if (!(ca < cb))
        return std::nullopt;
    const double xa = layout.xOfMs(ca);
    const double xb = layout.xOfMs(cb);
    if (std::abs(xb - xa) < 0.25)
        return std::nullopt;
    const QRectF &plot = layout.plot();
    return QRectF(QPointF(std::min(xa, xb), plot.top()), QPointF(std::max(xa, xb), plot.bottom()));
}

void groundHatch(QPainter &p, const QRectF &band, const QColor &color)
{
    p.save();
    p.setClipRect(band, Qt::IntersectClip);
    p.setPen(QPen(color, 1));
    const double h = band.height();
    QVarLengthArray<QLineF, 256> lines;
    // Starting one band height to the left lets lines that begin outside still cross the upper
    // left corner. Rounding to a multiple of 7 keeps bands of equal height in step with each
    // other. For left 100 and height 50 the first line runs from x 48 at the bottom to x 98 at the
    // top.
    for (double x = std::floor(band.left() / 7) * 7 - h; x < band.right(); x += 7)
        lines.append(QLineF(x, band.bottom(), x + h, band.top()));
    p.drawLines(lines.constData(), int(lines.size()));
    p.restore();
}

// Grid lines are drawn in a pass of their own, before the labels. The left axis asks for them and
// the right one does not, so two scales never lay two grids over each other.
void groundTickLabels(QPainter &p, const RecorderPaintContext &c, const NiceScale &scale, bool right,
                     const QString &unit, bool gridLines)
{
    const RecorderLayout &layout = c.layout;
    const QRectF &plot = layout.plot();
    const QList<RecorderAxisTick> ticks = axisTickLabels(c.in.series, scale, right, unit);
    if (gridLines) {
        p.setPen(QPen(c.style.grid, 0.8));
        for (const RecorderAxisTick &tick : ticks) {
            // A tick for which the layout gives no position falls to the plot's bottom edge.
            const double y = layout.yOf(scale, tick.value).value_or(plot.bottom());
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
    for (const RecorderAxisTick &tick : ticks) {
        const double y = layout.yOf(scale, tick.value).value_or(plot.bottom());
        const RecorderText text = RecorderText::of(tick.label, c.style.tickLabel);
        // Labels on the left end 6 px before the gutter's edge, so their width is subtracted;
        // those on the right start 4 px past the plot.
        const double left = right ? plot.right() + 4 : layout.leftGutter() - 6 - text.width;
        text.drawCentredLeft(p, QPointF(left, y));
    }
}

} // namespace

void paintRecorderBackground(QPainter &p, const RecorderPaintContext &c)
{
    p.fillRect(c.layout.plot(), c.style.background);
}

// Marks what the pan domain lacks in two ways: a flat fill where the view reaches beyond the
// domain, and hatching for gaps in the coverage within it. Without a pan domain nothing is marked.
void paintRecorderUnfetchedGround(QPainter &p, const RecorderPaintContext &c)
{
    const std::optional<PanDomain> &domain = c.layout.domain();
    if (!domain)
        return;
    const RecorderLayout &layout = c.layout;
    const QRectF &plot = layout.plot();
    p.save();
    p.setClipRect(plot, Qt::IntersectClip);
    // When the view lies inside the domain both stretches are empty or reversed, and
    // groundTimeBand returns nothing for them.
    for (const auto &band : {groundTimeBand(layout, layout.viewStartMs(), domain->floorMs),
                             groundTimeBand(layout, domain->endMs, layout.viewEndMs())}) {
        if (band)
            p.fillRect(*band, c.style.neutralFill);
    }
    p.setPen(QPen(c.style.textMuted, 1));
    for (const double edge : {domain->floorMs, domain->endMs}) {
        if (edge > layout.viewStartMs() && edge < layout.viewEndMs()) {
            const double x = layout.xOfMs(edge);
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    // Gaps are asked for only where view and domain overlap, because the ground beyond is already
    // filled. A view of 0 to 100 over a domain of 20 to 80 asks for 20 to 80.
    const double lo = std::max(layout.viewStartMs(), domain->floorMs);
    const double hi = std::min(layout.viewEndMs(), domain->endMs);
    if (lo < hi && domain->coverage) {
        for (const CoverageRun &gap : domain->coverage->gapsIn(roundRecorderMs(lo), roundRecorderMs(hi))) {
            if (const std::optional<QRectF> band = groundTimeBand(layout, double(gap.startMs), double(gap.endMs)))
                groundHatch(p, *band, c.style.neutralFill);
        }
    }
    p.restore();
}

void paintRecorderNormalShading(QPainter &p, const RecorderPaintContext &c)
{
    if (!c.in.instrument || !c.in.instrument->shading || !c.primaryScale)
        return;
    const NiceScale &scale = *c.primaryScale;
    const QColor fill = recorderWithOpacity(c.style.shade, c.style.shadeOpacity);
    for (const RecorderNormalBand &band : c.in.instrument->shading->normal) {
        // Clamping both ends trims a band to the scale and drops one that lies outside. On a scale
        // of 0 to 120, 60 to 140 is shaded from 60 to 120, while 140 to 180 becomes 120 to 120 and
        // is skipped.
        const double from = groundClampInto(band.from, scale);
        const double to = groundClampInto(band.to, scale);
        if (from < to)
            p.fillRect(groundValueBand(c.layout, scale, from, to), fill);
    }
}

void paintRecorderLeftAxis(QPainter &p, const RecorderPaintContext &c)
{
    if (const std::optional<NiceScale> &scale = c.layout.leftScale())
        groundTickLabels(p, c, *scale, false, c.in.leftUnit, true);
}

void paintRecorderRightAxis(QPainter &p, const RecorderPaintContext &c)
{
    if (const std::optional<NiceScale> &scale = c.layout.rightScale())
        groundTickLabels(p, c, *scale, true, c.in.rightUnit, false);
}

void paintRecorderThresholdBands(QPainter &p, const RecorderPaintContext &c)
{
    if (!c.primaryScale || c.primary->thresholds.isEmpty())
        return;
    const NiceScale &scale = *c.primaryScale;
    const QRectF &plot = c.layout.plot();
    // The steps are sorted in a copy, since the pen's own list is const here. A step without a
    // value sorts as minus infinity and so comes first.
    QList<RecorderThreshold> steps = c.primary->thresholds;
    const auto key = [](const RecorderThreshold &t) { return t.value.value_or(-std::numeric_limits<double>::infinity()); };
    std::stable_sort(steps.begin(), steps.end(),
                     [&](const RecorderThreshold &a, const RecorderThreshold &b) { return key(a) < key(b); });
    const std::optional<RecorderPoint> last = c.primary->last();
    // The lowest step is the base and gets no band. With steps at none, 90 and 120 on a scale of
    // 40 to 140, the bands are 90 to 120 and 120 to 140, and a last reading of 100 makes the first
    // of them active.
    for (qsizetype k = 1; k < steps.size(); ++k) {
        const double lower = steps[k].value.value_or(scale.min);
        const bool hasNext = k + 1 < steps.size() && steps[k + 1].value.has_value();
        const double upper = hasNext ? *steps[k + 1].value : scale.max;
        const bool lastStep = k + 1 == steps.size();
        // A reading on a boundary belongs to the upper step. The last step has no upper limit
        // here, so a reading above the scale's maximum still makes it active.
        const bool active = last && last->value >= lower && (lastStep || last->value < upper);
        const QColor &color = steps[k].color;
        p.fillRect(groundValueBand(c.layout, scale, lower, upper),
                   recorderWithOpacity(color, active ? 0.22 : c.style.gridOpacity * 0.14));
        const double y = RecorderPaintContext::yClamped(c.layout, scale, lower);
        recorderDashLine(p, QPointF(plot.left(), y), QPointF(plot.right(), y),
                         recorderWithOpacity(color, active ? 0.9 : 0.5), kGroundRuleDash, 1.5);
    }
}

// Works in two passes: the first draws the rules and works out where each label would go, the
// second draws the labels in order of severity and leaves out those that would crowd one already
// placed.
void paintRecorderLimitRules(QPainter &p, const RecorderPaintContext &c)
{
    if (!c.in.instrument || !c.in.instrument->shading || !c.primaryScale)
        return;
    const NiceScale &scale = *c.primaryScale;
    const QRectF &plot = c.layout.plot();
    struct Labelled {
        const RecorderLimitRule *rule;
        RecorderText text;
        QRectF box;
    };
    QList<Labelled> labelled;
    for (const RecorderLimitRule &rule : c.in.instrument->shading->rules) {
        // A rule off the scale is skipped, because yClamped would otherwise draw it along the
        // plot's edge as if its value were there.
        if (!(rule.value >= scale.min && rule.value <= scale.max))
            continue;
        const double y = RecorderPaintContext::yClamped(c.layout, scale, rule.value);
        recorderDashLine(p, QPointF(plot.left(), y), QPointF(plot.right(), y), c.style.axisLabel, kGroundRuleDash, 1);
        RecorderText text = RecorderText::of(rule.label, c.style.tickLabel);
        // A label taller than the plot cannot be placed; its rule has already been drawn and
        // stays.
        if (text.height > plot.height())
            continue;
        // The label sits 2 px off its rule and is then pushed back inside the plot, possibly over
        // the rule: with the plot's top at 10, a rule at 18 and a 12 px label above it, the top
        // moves from 4 to 10.
        double top = rule.above ? y - 2 - text.height : y + 2;
        if (top < plot.top())
            top = plot.top();
        if (top + text.height > plot.bottom())
            top = plot.bottom() - text.height;
        const QRectF box(plot.right() - 4 - text.width, top, text.width, text.height);
        labelled.append({&rule, std::move(text), box});
    }
    // The loop below keeps whichever label comes first, so this order decides who wins a clash:
    // the higher severity rank, then the lower value.
    std::stable_sort(labelled.begin(), labelled.end(), [](const Labelled &a, const Labelled &b) {
        if (severityRank(a.rule->family) != severityRank(b.rule->family))
            return severityRank(a.rule->family) > severityRank(b.rule->family);
        return a.rule->value < b.rule->value;
    });
    QList<QRectF> taken;
    for (const Labelled &l : labelled) {
        const bool clashes = std::any_of(taken.cbegin(), taken.cend(), [&](const QRectF &other) {
            // The labels share one right edge, so comparing heights is enough. Two px must stay
            // free between them: after a box from 50 to 62, one starting at 63 is dropped and one
            // starting at 64 is kept.
            return l.box.top() < other.bottom() + 2 && other.top() < l.box.bottom() + 2;
        });
        if (clashes)
            continue;
        taken.append(l.box);
        l.text.drawAt(p, l.box.topLeft());
    }
}

} // namespace korvo
