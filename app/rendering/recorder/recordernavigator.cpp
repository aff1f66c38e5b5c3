/*
 * Draws a strip with the trend of one pen over the full time extent and a box for the window the
 * chart shows, and lets a drag on the strip move that window. sync() copies extent, view and pens
 * from the chart when it signals a change, and paint() draws from those copies. A drag does not
 * alter them: it hands a window to the chart, and the box follows when the new layout comes back
 * through sync(). The trend path is cached, because building it walks the pen's samples while a
 * pan moves only the box.
 */
#include "rendering/recorder/recordernavigator.h"

#include "design_system/painters/painttally.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// Whether one fetched run holds `fromMs` and reaches at least to `toMs`.
bool oneRunJoins(const Coverage &coverage, std::int64_t fromMs, std::int64_t toMs)
{
    // The runs must be ordered by start: the search finds the first run starting after fromMs, and
    // the one before it is the only candidate. With runs 0 to 100 and 150 to 300, going from 90 to
    // 160 fails, as the first run ends at 100.
    const std::vector<CoverageRun> &runs = coverage.runs();
    auto it = std::upper_bound(runs.begin(), runs.end(), fromMs,
                               [](std::int64_t ms, const CoverageRun &run) { return ms < run.startMs; });
    if (it == runs.begin())
        return false;
    --it;
    return fromMs < it->endMs && it->endMs >= toMs;
}

// Prefers the first plotted pen, but falls back to the first pen of the list, so the strip still
// shows a trend when none is plotted.
const RecorderSeries *navigatorPen(const QList<RecorderSeries> &pens)
{
    for (const RecorderSeries &pen : pens) {
        if (pen.isPlotted())
            return &pen;
    }
    return pens.isEmpty() ? nullptr : &pens.front();
}

std::optional<QPainterPath> navigatorPath(const RecorderSeries &pen, const RecorderViewWindow &extent, QSizeF size,
                                          const Coverage *coverage)
{
    double lo = 0;
    double hi = 0;
    // The pen's extremes take in its band as well, so the line may stay clear of the strip's
    // edges. The values are scanned only when an extreme is missing.
    if (pen.dataMin && pen.dataMax) {
        lo = *pen.dataMin;
        hi = *pen.dataMax;
    } else {
        const std::vector<double> values = pen.finiteValues();
        if (values.empty())
            return std::nullopt;
        const auto [mn, mx] = std::minmax_element(values.begin(), values.end());
        lo = *mn;
        hi = *mx;
    }
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return std::nullopt;
    // A flat pen would divide by zero below; widened by 1 each way, it runs through the middle of
    // the strip.
    if (hi <= lo) {
        lo -= 1;
        hi += 1;
    }
    const double w = size.width();
    const double h = size.height();
    QPainterPath path;
    // The drawn point just before, if any.
    bool hasPrevious = false;
    std::int64_t previous = 0;
    for (const RecorderPoint &p : pen.points.span()) {
        const auto t = double(p.timeMs);
        // A gap or a sample outside the extent ends the line, and the next good sample starts a
        // new piece.
        if (!std::isfinite(p.value) || t < extent.startMs || t > extent.endMs) {
            hasPrevious = false;
            continue;
        }
        // The trend keeps 3 px free at top and bottom. At height 40 with values from 0 to 10, 0
        // lands at 37, 5 at 20 and 10 at 3.
        const QPointF at(recorderNavigatorX(extent, t, w), h - 3 - (p.value - lo) / (hi - lo) * (h - 6));
        // With coverage, two samples are joined only if one fetched run spans both, so ground not
        // fetched yet shows as a gap and not as a straight line. Without coverage, neighbours are
        // simply joined.
        const bool joined =
            hasPrevious && !(coverage && previous < p.timeMs && !oneRunJoins(*coverage, previous, p.timeMs));
        if (joined)
            path.lineTo(at);
        else
            path.moveTo(at);
        hasPrevious = true;
        previous = p.timeMs;
    }
    return path;
}

} // namespace

void paintRecorderNavigator(QPainter &painter, QSizeF size, const QList<RecorderSeries> &pens,
                            const RecorderStyle &style, const RecorderViewWindow &extent,
                            const RecorderViewWindow &view, const std::shared_ptr<const Coverage> &coverage,
                            RecorderNavigatorCache &cache)
{
    const double w = size.width();
    const double h = size.height();
    // The negated test also turns away a NaN extent. It comes before save(), so this early return
    // leaves the painter's state balanced.
    if (!(extent.endMs > extent.startMs) || w <= 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style.frame, 1));
    painter.setBrush(style.background);
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);

    const std::optional<std::uint64_t> revision =
        coverage ? std::optional<std::uint64_t>(coverage->revision()) : std::nullopt;
    // isSharedWith() compares the storage of the lists, not the pens, which keeps this test cheap;
    // the copy held in the cache keeps that storage alive. The build count forces the first build,
    // when an empty cache could otherwise pass for a match.
    if (!cache.pens.isSharedWith(pens) || cache.extent != extent || cache.size != size || cache.revision != revision
        || cache.builds == 0) {
        cache.pens = pens;
        cache.extent = extent;
        cache.size = size;
        cache.revision = revision;
        const RecorderSeries *pen = navigatorPen(pens);
        cache.color = pen ? pen->color : QColor();
        cache.path = pen ? navigatorPath(*pen, extent, size, coverage.get()) : std::nullopt;
        ++cache.builds;
    }
    if (cache.path) {
        QColor ink = cache.color;
        ink.setAlphaF(ink.alphaF() * 0.5f);
        painter.setPen(QPen(ink, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(*cache.path);
    }

    // Drawn anew on each paint, since the view and the style can change while the cached path
    // stays valid.
    const QRectF box = recorderNavigatorBox(extent, view, w, h);
    QColor fill = style.accent;
    fill.setAlphaF(0.14f);
    QColor stroke = style.accent;
    stroke.setAlphaF(0.7f);
    painter.setPen(QPen(stroke, 1.5));
    painter.setBrush(fill);
    painter.drawRect(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.accent);
    // The handles are 2 px wide, centred on the box edges and half the strip high: at height 40
    // they run from 10 to 30.
    for (const double edge : {box.left(), box.right()})
        painter.drawRect(QRectF(edge - 1, h * 0.25, 2, h * 0.5));
    painter.restore();
}

RecorderNavigator::RecorderNavigator(QQuickItem *parent)
    : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
    // The item takes no mouse buttons itself; drags reach it through dragStart(), dragUpdate() and
    // dragEnd().
    setAcceptedMouseButtons(Qt::NoButton);
}

void RecorderNavigator::setChart(RecorderChartState *chart)
{
    if (m_chart == chart)
        return;
    // The old chart's connections go first, or its signals would still drive this item.
    disconnect(m_layoutConnection);
    disconnect(m_pensConnection);
    disconnect(m_optionsConnection);
    m_chart = chart;
    if (chart) {
        m_layoutConnection = connect(chart, &RecorderChartState::layoutChanged, this, &RecorderNavigator::sync);
        m_pensConnection = connect(chart, &RecorderChartState::pensChanged, this, &RecorderNavigator::sync);
        // Options need just a repaint, because paint() reads the style from the chart each time.
        m_optionsConnection = connect(chart, &RecorderChartState::optionsChanged, this, [this] { update(); });
    }
    Q_EMIT chartChanged();
    // Also runs for a null chart, and then empties the extent, the view and the pens.
    sync();
}

QRectF RecorderNavigator::box() const
{
    return recorderNavigatorBox(m_extent, m_view, width(), height());
}

RecorderViewWindow RecorderNavigator::view() const
{
    return m_view;
}

void RecorderNavigator::sync()
{
    const std::optional<RecorderLayout> layout = m_chart ? m_chart->layout() : std::nullopt;
    const RecorderViewWindow extent = layout ? recorderNavigatorExtent(*layout) : RecorderViewWindow{};
    const RecorderViewWindow view =
        layout ? RecorderViewWindow{layout->viewStartMs(), layout->viewEndMs()} : RecorderViewWindow{};
    const QList<RecorderSeries> pens = m_chart ? m_chart->pens().series : QList<RecorderSeries>{};
    // The fetched ground changes with the layout's domain revision, which relayouts the chart.
    const bool changed = extent != m_extent || view != m_view || !pens.isSharedWith(m_pens)
        || (layout && layout->domain() && m_cache.revision != layout->domain()->revision());
    m_pens = pens;
    // A change of the pens alone repaints without this signal, as the box has not moved.
    if (extent != m_extent || view != m_view) {
        m_extent = extent;
        m_view = view;
        Q_EMIT extentChanged();
    }
    if (changed)
        update();
}

void RecorderNavigator::dragStart(double x)
{
    if (!m_chart || !m_chart->layout() || !(m_extent.endMs > m_extent.startMs))
        return;
    m_drag = recorderNavigatorDragStart(m_extent, m_view, width(), x);
    Q_EMIT dragModeChanged();
    // Dragging the strip pans the chart: as a drag on the plot does, it
    // clears a cursor or caliper whose instants would slide off the view.
    m_chart->panStarted();
    if (m_drag.jump)
        m_chart->applyWindow(m_drag.jump->startMs, m_drag.jump->endMs);
}

void RecorderNavigator::dragUpdate(double x)
{
    if (!m_chart)
        return;
    // Works from the state dragStart() stored; with no window in return, the chart is left as it
    // is.
    if (const std::optional<RecorderViewWindow> next = recorderNavigatorDragUpdate(m_drag, m_extent, width(), x))
        m_chart->applyWindow(next->startMs, next->endMs);
}

void RecorderNavigator::dragEnd()
{
    // A call without a running drag emits nothing.
    if (m_drag.mode == RecorderNavigatorDrag::none)
        return;
    m_drag = {};
    Q_EMIT dragModeChanged();
}

void RecorderNavigator::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    const std::optional<RecorderLayout> layout = m_chart ? m_chart->layout() : std::nullopt;
    if (!layout)
        return;
    // Without a domain there is no coverage, and the path then treats all ground as fetched.
    const std::shared_ptr<const Coverage> coverage =
        layout->domain() ? layout->domain()->coverage : std::shared_ptr<const Coverage>();
    paintRecorderNavigator(*painter, size(), m_pens, m_chart->style(), m_extent, m_view, coverage, m_cache);
}

void RecorderNavigator::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ds::ImagePaintedItem::geometryChange(newGeometry, oldGeometry);
    // box() depends on the item's size, so a resize is announced although the extent is the same;
    // a mere move is not.
    if (newGeometry.size() != oldGeometry.size())
        Q_EMIT extentChanged();
}

} // namespace korvo
