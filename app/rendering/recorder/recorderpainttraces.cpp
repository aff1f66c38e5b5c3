// The layers that belong to the pens: the deviation ribbon and the setpoint
// of the primary pen, and every plotted pen's trace with its ribbon band,
// the primary pen's area and glow.

#include "rendering/recorder/recorderpainthelpers.h"
#include "rendering/recorder/recorderpaintparts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace korvo {

namespace {

// A pen's samples as the decimation reads them. Usable decides which
// samples join runs; Low and High give the extent each covers; a pan
// domain breaks runs across time that was never fetched.
template<typename Usable, typename Low, typename High>
struct TracePointSource {
    std::span<const RecorderPoint> points;
    const PanDomain *domain;
    Usable isUsable;
    Low lowOf;
    High highOf;

    [[nodiscard]] std::size_t size() const { return points.size(); }
    [[nodiscard]] double timeMs(std::uint32_t i) const { return double(points[i].timeMs); }
    [[nodiscard]] bool usable(std::uint32_t i) const { return isUsable(points[i]); }
    [[nodiscard]] double low(std::uint32_t i) const { return lowOf(points[i]); }
    [[nodiscard]] double high(std::uint32_t i) const { return highOf(points[i]); }
    [[nodiscard]] bool breakBefore(std::uint32_t i) const
    {
        return domain && !domain->covers(double(points[i - 1].timeMs), double(points[i].timeMs));
    }
};

template<typename Usable, typename Low, typename High>
RecorderDecimation traceDecimate(std::span<const RecorderPoint> points, const PanDomain *domain,
                            const RecorderColumns &columns, Usable usable, Low low, High high)
{
    return decimateToColumns(TracePointSource<Usable, Low, High>{points, domain, usable, low, high}, columns);
}

const auto traceHasValue = [](const RecorderPoint &p) { return p.hasValue(); };
const auto traceValueOf = [](const RecorderPoint &p) { return p.value; };

// The setpoint samples with a value, for interpolation by time.
struct TraceSetpointCurve {
    std::vector<std::pair<std::int64_t, double>> samples;

    explicit TraceSetpointCurve(const RecorderPoints &points)
    {
        samples.reserve(points.size());
        for (const RecorderPoint &p : points) {
            if (p.hasValue() && std::isfinite(p.value))
                samples.emplace_back(p.timeMs, p.value);
        }
    }

    // The last sample at or before ms and the first after it, joined by a
    // straight line; the one there is when ms lies outside them.
    [[nodiscard]] std::optional<double> at(std::int64_t ms) const
    {
        const auto after = std::upper_bound(samples.begin(), samples.end(), ms,
                                            [](std::int64_t t, const auto &s) { return t < s.first; });
        if (after == samples.begin())
            return after == samples.end() ? std::nullopt : std::optional(after->second);
        const auto before = after - 1;
        if (after == samples.end())
            return before->second;
        const double f = double(ms - before->first) / double(after->first - before->first);
        return before->second + (after->second - before->second) * f;
    }
};

// A translucent layer is filled in tiles of kTraceTile × kTraceTile device
// pixels on a grid fixed to the device: the rasteriser's work on a scan
// line grows with the square of the edges crossing it, and the painter
// hands a fill of more than about a hundred spans to worker threads, which
// on a busy machine costs more than the blending it shares out. A tile
// holds the columns' extents cut to its rows, the tiles meet on whole
// device pixels, where no fill reaches across, and the runs that share a
// tile are filled in it as one shape, so each pixel is covered exactly as
// by one fill of the whole layer.
constexpr qint64 kTraceTile = 32;

// The tile of a device-pixel column or row.
qint64 traceTileOf(qint64 pixel)
{
    return pixel >= 0 ? pixel / kTraceTile : -((-pixel - 1) / kTraceTile) - 1;
}

// A run of neighbouring columns from `first` on, each covering top..bottom (device pixels).
struct TraceExtents {
    qint64 first = 0;
    std::vector<std::pair<double, double>> spans;
};

// One translucent layer of every run, by tile.
class TraceLayer {
public:
    explicit TraceLayer(double dpr)
        : m_dpr(dpr)
    {
    }

    void add(const TraceExtents &extents)
    {
        const auto count = qint64(extents.spans.size());
        for (qint64 begin = 0; begin < count;) {
            const qint64 tileX = traceTileOf(extents.first + begin);
            const qint64 end = std::min(count, (tileX + 1) * kTraceTile - extents.first);
            double top = std::numeric_limits<double>::infinity(), bottom = -top;
            for (qint64 i = begin; i < end; ++i) {
                top = std::min(top, extents.spans[std::size_t(i)].first);
                bottom = std::max(bottom, extents.spans[std::size_t(i)].second);
            }
            if (top < bottom) {
                for (qint64 tileY = traceTileOf(qint64(std::floor(top)));
                     double(tileY * kTraceTile) < bottom; ++tileY)
                    addTile(extents, begin, end, tileX, tileY);
            }
            begin = end;
        }
    }

    void fill(QPainter &p, const QBrush &brush) const
    {
        for (const auto &[tile, path] : m_tiles)
            p.fillPath(path, brush);
    }

private:
    // Columns begin..end of `extents`, cut to the rows of tile row tileY:
    // along the tops left to right, back along the bottoms.
    void addTile(const TraceExtents &extents, qint64 begin, qint64 end, qint64 tileX, qint64 tileY)
    {
        const double rowTop = double(tileY * kTraceTile);
        const double rowBottom = double((tileY + 1) * kTraceTile);
        const auto cut = [&](double y) { return std::clamp(y, rowTop, rowBottom); };
        bool any = false;
        for (qint64 i = begin; i < end && !any; ++i) {
            const auto &[t, b] = extents.spans[std::size_t(i)];
            any = cut(t) < cut(b);
        }
        if (!any)
            return;
        QPolygonF shape;
        shape.reserve(4 * (end - begin));
        for (qint64 i = begin; i < end; ++i) {
            const double y = cut(extents.spans[std::size_t(i)].first) / m_dpr;
            shape.append(QPointF(double(extents.first + i) / m_dpr, y));
            shape.append(QPointF(double(extents.first + i + 1) / m_dpr, y));
        }
        for (qint64 i = end; i-- > begin;) {
            const double y = cut(extents.spans[std::size_t(i)].second) / m_dpr;
            shape.append(QPointF(double(extents.first + i + 1) / m_dpr, y));
            shape.append(QPointF(double(extents.first + i) / m_dpr, y));
        }
        QPainterPath &path = m_tiles[{tileX, tileY}];
        path.setFillRule(Qt::WindingFill);
        path.addPolygon(shape);
        path.closeSubpath();
    }

    double m_dpr;
    std::map<std::pair<qint64, qint64>, QPainterPath> m_tiles;
};

// What the lines of one run of a thinned series cover in each device-pixel
// column of the plot: a thinned series has several samples a column, and a
// stroke through them (hundreds of sharp turns) costs the rasteriser far
// more than the pixels it covers. The run is drawn as one span a column
// instead, widened by the line's width; the translucent layers go through a
// TraceLayer, so a glow or ribbon is laid on once where runs meet.
class TraceColumnSpans {
public:
    TraceColumnSpans(const QRectF &plot, double dpr)
        : m_dpr(dpr)
        , m_first(qint64(std::floor(plot.left() * dpr)))
        , m_last(qint64(std::ceil(plot.right() * dpr)) - 1)
        , m_top(std::size_t(std::max<qint64>(0, m_last - m_first + 1)), kNone)
        , m_bottom(m_top.size(), -kNone)
    {
    }

    // The line from a to b (logical pixels).
    void addSegment(QPointF a, QPointF b)
    {
        double xa = a.x() * m_dpr, ya = a.y() * m_dpr, xb = b.x() * m_dpr, yb = b.y() * m_dpr;
        if (xa > xb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        const qint64 from = std::max(m_first, qint64(std::floor(xa)));
        const qint64 to = std::min(m_last, qint64(std::floor(xb)));
        for (qint64 col = from; col <= to; ++col) {
            double y0 = ya, y1 = yb;
            if (xb > xa) {
                const double left = std::max(xa, double(col));
                const double right = std::min(xb, double(col + 1));
                y0 = ya + (yb - ya) * (left - xa) / (xb - xa);
                y1 = ya + (yb - ya) * (right - xa) / (xb - xa);
            }
            note(col, std::min(y0, y1), std::max(y0, y1));
        }
    }

    [[nodiscard]] bool isEmpty() const { return m_used.first > m_used.second; }

    // The columns' extents widened by halfWidth (logical) above and below
    // and across the neighbouring columns within it (device pixels).
    [[nodiscard]] TraceExtents outline(double halfWidth) const
    {
        TraceExtents out;
        if (isEmpty())
            return out;
        const double half = halfWidth * m_dpr;
        const auto reach = qint64(std::max(0.0, std::round(half - 0.5)));
        const qint64 from = std::max(m_first, m_used.first - reach);
        const qint64 to = std::min(m_last, m_used.second + reach);
        out.spans.reserve(std::size_t(to - from + 1));
        for (qint64 col = from; col <= to; ++col) {
            double t = kNone, b = -kNone;
            for (qint64 k = std::max(m_used.first, col - reach); k <= std::min(m_used.second, col + reach); ++k) {
                t = std::min(t, m_top[std::size_t(k - m_first)]);
                b = std::max(b, m_bottom[std::size_t(k - m_first)]);
            }
            if (t > b) { // a column without a span inside a run: keep the outline closed at the last one
                if (out.spans.empty())
                    continue;
                t = out.spans.back().first / m_dpr * m_dpr + half;
                b = out.spans.back().second / m_dpr * m_dpr - half;
            }
            if (out.spans.empty())
                out.first = col;
            out.spans.emplace_back(t - half, b + half);
        }
        return out;
    }

    // The same extents as one rectangle a column, for an opaque fill (drawn
    // without blending, one rectangle at a time is cheapest).
    [[nodiscard]] QVector<QRectF> rects(double halfWidth) const
    {
        QVector<QRectF> out;
        const TraceExtents extents = outline(halfWidth);
        out.reserve(qsizetype(extents.spans.size()));
        for (std::size_t i = 0; i < extents.spans.size(); ++i) {
            const double top = extents.spans[i].first / m_dpr;
            const double bottom = extents.spans[i].second / m_dpr;
            out.append(QRectF(double(extents.first + qint64(i)) / m_dpr, top, 1 / m_dpr, bottom - top));
        }
        return out;
    }

    // From the top of each column's extent down to `bottom` (logical).
    [[nodiscard]] TraceExtents outlineDown(double bottom) const
    {
        TraceExtents out;
        if (isEmpty())
            return out;
        out.first = m_used.first;
        out.spans.reserve(std::size_t(m_used.second - m_used.first + 1));
        double last = bottom * m_dpr;
        for (qint64 col = m_used.first; col <= m_used.second; ++col) {
            const double t = m_top[std::size_t(col - m_first)];
            if (t <= m_bottom[std::size_t(col - m_first)])
                last = t;
            out.spans.emplace_back(last, bottom * m_dpr);
        }
        return out;
    }

private:
    static constexpr double kNone = std::numeric_limits<double>::infinity();

    void note(qint64 col, double top, double bottom)
    {
        const auto i = std::size_t(col - m_first);
        m_top[i] = std::min(m_top[i], top);
        m_bottom[i] = std::max(m_bottom[i], bottom);
        m_used.first = std::min(m_used.first, col);
        m_used.second = std::max(m_used.second, col);
    }

    double m_dpr;
    qint64 m_first;
    qint64 m_last;
    std::vector<double> m_top;
    std::vector<double> m_bottom;
    std::pair<qint64, qint64> m_used{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
};

void traceStroke(QPainter &p, const QPainterPath &path, const QColor &color, double width, bool round)
{
    QPen pen(color, width);
    if (round) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    p.strokePath(path, pen);
}

} // namespace

void paintRecorderDeviationRibbon(QPainter &p, const RecorderPaintContext &c)
{
    const RecorderSeries &pen = *c.primary;
    const bool hasSamples = pen.setpointSamples && !pen.setpointSamples->empty();
    const bool hasConstant = pen.setpoint && std::isfinite(*pen.setpoint);
    if (!c.primaryScale || (!hasSamples && !hasConstant))
        return;
    const NiceScale &scale = *c.primaryScale;
    const double tolerance =
        pen.deadband && *pen.deadband > 0 ? *pen.deadband : 0.06 * std::abs(scale.max - scale.min);
    if (!(tolerance > 0))
        return;
    const std::optional<TraceSetpointCurve> curve =
        hasSamples ? std::optional<TraceSetpointCurve>(std::in_place, *pen.setpointSamples) : std::nullopt;
    const auto setpointAt = [&](const RecorderPoint &point) -> double {
        if (curve)
            return curve->at(point.timeMs).value_or(RecorderPoint::none);
        return *pen.setpoint;
    };
    const auto usable = [&](const RecorderPoint &point) {
        return point.hasValue() && std::isfinite(point.value) && std::isfinite(setpointAt(point));
    };
    const std::span<const RecorderPoint> points = pen.points.span();
    const RecorderDecimation kept = traceDecimate(points, nullptr, c.columns(), usable, traceValueOf, traceValueOf);

    p.save();
    p.setClipRect(c.layout.plot(), Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    // Neighbouring quads of one colour are filled together, without seams.
    QPainterPath batch;
    QColor batchColor;
    const auto flush = [&] {
        if (!batch.isEmpty())
            p.fillPath(batch, batchColor);
        batch = QPainterPath();
        batch.setFillRule(Qt::WindingFill);
    };
    kept.forEachRun([&](const std::uint32_t *first, const std::uint32_t *last) {
        for (const std::uint32_t *it = first + 1; it < last; ++it) {
            const RecorderPoint &a = points[*(it - 1)];
            const RecorderPoint &b = points[*it];
            const double spA = setpointAt(a);
            const double spB = setpointAt(b);
            const double ratio =
                std::clamp((std::abs(a.value - spA) + std::abs(b.value - spB)) / 2 / tolerance, 0.0, 1.0);
            const QColor color = recorderWithOpacity(recorderLerpColor(c.style.textMuted, c.style.warningFill, ratio),
                                                     0.1 + 0.16 * ratio);
            if (color != batchColor) {
                flush();
                batchColor = color;
            }
            const double xa = c.layout.xOfMs(double(a.timeMs));
            const double xb = c.layout.xOfMs(double(b.timeMs));
            const QPolygonF quad({QPointF(xa, RecorderPaintContext::yClamped(c.layout, scale, a.value)),
                                  QPointF(xb, RecorderPaintContext::yClamped(c.layout, scale, b.value)),
                                  QPointF(xb, RecorderPaintContext::yClamped(c.layout, scale, spB)),
                                  QPointF(xa, RecorderPaintContext::yClamped(c.layout, scale, spA))});
            batch.addPolygon(quad);
            batch.closeSubpath();
        }
    });
    flush();
    p.restore();
}

void paintRecorderSetpoint(QPainter &p, const RecorderPaintContext &c)
{
    const RecorderSeries &pen = *c.primary;
    if (!c.primaryScale)
        return;
    const NiceScale &scale = *c.primaryScale;
    const QRectF &plot = c.layout.plot();
    const RecorderTextStyle labelStyle = c.style.caption.withColor(c.style.textSecondary);
    if (pen.setpointSamples && !pen.setpointSamples->empty()) {
        const std::span<const RecorderPoint> samples = pen.setpointSamples->span();
        const RecorderDecimation kept = traceDecimate(samples, nullptr, c.columns(), traceHasValue, traceValueOf, traceValueOf);
        if (kept.indices.empty())
            return;
        QPainterPath path;
        kept.forEachRun([&](const std::uint32_t *first, const std::uint32_t *last) {
            QPolygonF run;
            run.reserve(last - first);
            for (const std::uint32_t *it = first; it < last; ++it) {
                const RecorderPoint &s = samples[*it];
                run.append(QPointF(c.layout.xOfMs(double(s.timeMs)),
                                   RecorderPaintContext::yClamped(c.layout, scale, s.value)));
            }
            path.addPolygon(run);
        });
        p.save();
        p.setClipRect(plot, Qt::IntersectClip);
        traceStroke(p, path, recorderWithOpacity(c.style.textSecondary, 0.85), 1.5, false);
        p.restore();
        const double lastY = RecorderPaintContext::yClamped(c.layout, scale, samples[kept.indices.back()].value);
        RecorderText::of(QStringLiteral("SP"), labelStyle).drawCentredLeft(p, QPointF(plot.left() + 6, lastY - 9));
        return;
    }
    if (!pen.setpoint || !std::isfinite(*pen.setpoint))
        return;
    const double y = RecorderPaintContext::yClamped(c.layout, scale, *pen.setpoint);
    static constexpr std::array<double, 2> dash{8, 5};
    recorderDashLine(p, QPointF(plot.left(), y), QPointF(plot.right(), y), c.style.textSecondary, dash, 1.5);
    const QString text =
        QStringLiteral("SP ") + QString::number(*pen.setpoint, 'f', pen.decimals.value_or(0)) + c.in.leftUnit;
    RecorderText::of(text, labelStyle).drawCentredLeft(p, QPointF(plot.left() + 6, y - 8));
}

void paintRecorderTraces(QPainter &p, const RecorderPaintContext &c)
{
    const RecorderLayout &layout = c.layout;
    const QRectF &plot = layout.plot();
    const PanDomain *domain = layout.domain() ? &*layout.domain() : nullptr;
    const RecorderColumns columns = c.columns();
    p.save();
    p.setClipRect(plot, Qt::IntersectClip);
    for (qsizetype k = c.plotted.size(); k-- > 0;) {
        const RecorderSeries &pen = *c.plotted[k];
        const std::optional<NiceScale> &scaleOpt = c.scaleOf(pen);
        if (!scaleOpt)
            continue;
        const NiceScale &scale = *scaleOpt;
        const std::span<const RecorderPoint> points = pen.points.span();
        const RecorderDecimation kept = traceDecimate(points, domain, columns, traceHasValue, traceValueOf, traceValueOf);
        if (kept.indices.empty())
            continue;
        const bool primary = &pen == c.primary;
        const QColor color = c.in.isStale ? c.style.neutral : pen.color;
        const auto at = [&](const RecorderPoint &s, double v) {
            return QPointF(layout.xOfMs(double(s.timeMs)), RecorderPaintContext::yClamped(layout, scale, v));
        };

        const double width = primary ? 2.5 : 1.6;
        const bool glow = primary && !c.in.isStale;
        QLinearGradient gradient(QPointF(0, plot.top()), QPointF(0, plot.bottom()));
        gradient.setColorAt(0, recorderWithOpacity(pen.color, 0.14));
        gradient.setColorAt(1, recorderWithOpacity(pen.color, 0));
        const auto banded = [](const RecorderPoint &s) { return s.hasLow() && s.hasHigh() && s.low < s.high; };
        const RecorderDecimation band =
            c.in.isStale ? RecorderDecimation{}
                         : traceDecimate(points, domain, columns, banded, [](const RecorderPoint &s) { return s.low; },
                                         [](const RecorderPoint &s) { return s.high; });

        if (kept.thinned) {
            // One span a column, run by run, so no run reaches across a gap;
            // each translucent layer of all runs is gathered by tile and
            // filled tile by tile.
            TraceLayer ribbon(columns.devicePixelRatio), area(columns.devicePixelRatio), halo(columns.devicePixelRatio);
            QVector<QRectF> stroke;
            band.forEachRun([&](const std::uint32_t *first, const std::uint32_t *last) {
                TraceColumnSpans spans(plot, columns.devicePixelRatio);
                for (const std::uint32_t *it = first; it < last; ++it) {
                    const RecorderPoint &s = points[*it];
                    const RecorderPoint &prev = points[*(it == first ? it : it - 1)];
                    spans.addSegment(at(prev, prev.high), at(s, s.high));
                    spans.addSegment(at(prev, prev.low), at(s, s.low));
                }
                ribbon.add(spans.outline(0));
            });
            kept.forEachRun([&](const std::uint32_t *first, const std::uint32_t *last) {
                if (last - first < 2)
                    return; // a lone sample draws no line
                TraceColumnSpans spans(plot, columns.devicePixelRatio);
                for (const std::uint32_t *it = first + 1; it < last; ++it)
                    spans.addSegment(at(points[*(it - 1)], points[*(it - 1)].value), at(points[*it], points[*it].value));
                if (glow) {
                    area.add(spans.outlineDown(plot.bottom()));
                    halo.add(spans.outline((width + 4) / 2));
                }
                stroke.append(spans.rects(width / 2));
            });
            ribbon.fill(p, recorderWithOpacity(pen.color, 0.18));
            area.fill(p, gradient);
            halo.fill(p, recorderWithOpacity(color, 0.16));
            if (color.alpha() == 255) {
                p.setPen(Qt::NoPen);
                p.setBrush(color);
                p.drawRects(stroke.constData(), int(stroke.size()));
            } else {
                QPainterPath path;
                for (const QRectF &rect : stroke)
                    path.addRect(rect);
                p.fillPath(path, color);
            }
            continue;
        }

        if (!band.indices.empty()) {
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            band.forEachRun([&](const std::uint32_t *first, const std::uint32_t *last) {
                QPolygonF shape;
                shape.reserve(2 * (last - first) + 1);
                for (const std::uint32_t *it = first; it < last; ++it)
                    shape.append(at(points[*it], points[*it].high));
                for (const std::uint32_t *it = last; it-- > first;)
                    shape.append(at(points[*it], points[*it].low));
                path.addPolygon(shape);
                path.closeSubpath();
            });
            p.fillPath(path, recorderWithOpacity(pen.color, 0.18));
        }

        if (glow) {
            QPainterPath area;
            area.setFillRule(Qt::WindingFill);
            kept.forEachRun([&](const std::uint32_t *first, const std::uint32_t *last) {
                QPolygonF shape;
                shape.reserve(last - first + 2);
                shape.append(QPointF(layout.xOfMs(double(points[*first].timeMs)), plot.bottom()));
                for (const std::uint32_t *it = first; it < last; ++it)
                    shape.append(at(points[*it], points[*it].value));
                shape.append(QPointF(shape.back().x(), plot.bottom()));
                area.addPolygon(shape);
                area.closeSubpath();
            });
            p.fillPath(area, gradient);
        }

        QPainterPath line;
        kept.forEachRun([&](const std::uint32_t *first, const std::uint32_t *last) {
            if (last - first < 2)
                return; // a lone sample draws no line
            QPolygonF run;
            run.reserve(last - first);
            for (const std::uint32_t *it = first; it < last; ++it)
                run.append(at(points[*it], points[*it].value));
            line.addPolygon(run);
        });
        if (glow)
            traceStroke(p, line, recorderWithOpacity(color, 0.16), width + 4, true);
        traceStroke(p, line, color, width, true);
    }
    p.restore();
}

} // namespace korvo
