/*
 * Turns health samples in a time window into beats on a flat midline. computeStamps() finds where
 * health worsens and merges close neighbours, complexPath() draws a beat for each stamp from the
 * shape in complexY(), and frame() gathers colours, halos, strokes and the live dot as plain data.
 * paint() draws that frame back to front: grid, halos, strokes, dot. An offline trace has no beats
 * and no dot, just the baseline with its grid and halos if those are on.
 */
#include "design_system/painters/lumotracepainter.h"

#include "design_system/painters/glowlayer.h"
#include "design_system/tokens/tokenlerp.h"

#include <QPainter>
#include <QPen>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace {

// A parabola: 0 at x = 0, 1 at 0.5 and 0 again at 1.
double bump(double x)
{
    const double c = std::clamp(x, 0.0, 1.0);
    return 4 * c * (1 - c);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

// Merges a cluster into one stamp with its worst severity, placed at the first stamp of that
// severity: a warning at 0.10 and an alarm at 0.12 give an alarm at 0.12. The cluster must not be
// empty.
TraceStamp closeCluster(const QList<TraceStamp> &cluster)
{
    const bool anyAlarm = std::any_of(cluster.begin(), cluster.end(),
                                      [](const TraceStamp &s) { return s.severity == TraceStampSeverity::alarm; });
    const TraceStampSeverity severity = anyAlarm ? TraceStampSeverity::alarm : TraceStampSeverity::warning;
    const auto first = std::find_if(cluster.begin(), cluster.end(),
                                    [&](const TraceStamp &s) { return s.severity == severity; });
    return {first != cluster.end() ? first->position : cluster.front().position, severity};
}

void strokePath(QPainter &painter, const PaintStroke &stroke)
{
    painter.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stroke.path);
}

void paintGrid(QPainter &painter, QSizeF size, const QColor &color)
{
    // One 16 px tile with its dot at (8, 8), repeated from the origin. An
    // image, not a pixmap: painted items may paint on the render thread.
    QImage tile(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before the dot is drawn.
    tile.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the tile is used as a brush.
        QPainter p(&tile);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(8, 8), 1, 1);
    }
    painter.save();
    painter.setBrushOrigin(0, 0);
    painter.fillRect(QRectF(QPointF(), size), QBrush(tile));
    painter.restore();
}

} // namespace

LumoTracePainter::LumoTracePainter(Inputs inputs)
    : m_in(std::move(inputs))
{
}

// Height of a beat at t, from 0 to 1 across its width: a bump of 0.15, a dip to -0.1 at t = 0.33,
// a climb to 1 at 0.36, a fall to -0.25 at 0.39, back to 0 at 0.42, then a bump of 0.3. Each piece
// starts at the value where the one before ends; change one end and the next start must follow, or
// the line jumps.
double LumoTracePainter::complexY(double t)
{
    if (t < 0.12)
        return 0;
    if (t < 0.20)
        return 0.15 * bump((t - 0.12) / 0.08);
    if (t < 0.30)
        return 0;
    if (t < 0.33)
        return -0.1 * (t - 0.30) / 0.03;
    if (t < 0.36)
        return 1.1 * (t - 0.33) / 0.03 - 0.1;
    if (t < 0.39)
        return 1 - 1.25 * (t - 0.36) / 0.03;
    if (t < 0.42)
        return 0.25 * (t - 0.39) / 0.03 - 0.25;
    if (t < 0.55)
        return 0;
    if (t < 0.75)
        return 0.3 * bump((t - 0.55) / 0.2);
    return 0;
}

QPainterPath LumoTracePainter::complexPath(double left, double width, double midline, double amplitude)
{
    const int n = std::clamp(int(width), 24, 400);
    QPainterPath path;
    path.moveTo(left, midline - complexY(0) * amplitude);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        path.lineTo(left + width * t, midline - complexY(t) * amplitude);
    }
    return path;
}

// Expects samples in time order, as each is compared with the one before it. Only a rise in rank
// makes a stamp: recoveries make none, nor does the first sample, whatever its level.
QList<TraceStamp> LumoTracePainter::computeStamps(std::span<const HealthSample> samples, const QDateTime &from,
                                                  const QDateTime &to, double width)
{
    const double span = double(from.msecsTo(to));
    if (!(span > 0) || samples.size() < 2)
        return {};
    QList<TraceStamp> raw;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (healthRank(samples[i].level) <= healthRank(samples[i - 1].level))
            continue;
        // A worsening 15 s into a 60 s window sits at 0.25; one outside the window is kept at the
        // nearer edge.
        const double position = std::clamp(double(from.msecsTo(samples[i].time)) / span, 0.0, 1.0);
        raw << TraceStamp{position, samples[i].level == HealthSampleLevel::alarm ? TraceStampSeverity::alarm
                                                                                  : TraceStampSeverity::warning};
    }
    if (raw.isEmpty() || !(width > 0))
        return raw;

    // 32 px as a share of the width: 0.1 at 320 px.
    const double minGap = 32.0 / width;
    QList<TraceStamp> clustered;
    QList<TraceStamp> cluster;
    for (const TraceStamp &stamp : raw) {
        // The gap is measured from the cluster's last stamp, not its first, so a chain can grow
        // wider than 32 px: at 320 px, stamps at 0.10, 0.18 and 0.26 become one.
        if (!cluster.isEmpty() && stamp.position - cluster.back().position < minGap) {
            cluster << stamp;
            continue;
        }
        if (!cluster.isEmpty())
            clustered << closeCluster(cluster);
        cluster = {stamp};
    }
    // raw is not empty here, so the last cluster holds at least one stamp.
    clustered << closeCluster(cluster);
    return clustered;
}

// Lists the dot centres that paintGrid() gets by repeating its tile. A box 40 px wide has columns
// at 8 and 24; 40 is not inside it.
QList<QPointF> LumoTracePainter::gridDots(QSizeF size)
{
    QList<QPointF> dots;
    for (double y = 8; y < size.height(); y += 16) {
        for (double x = 8; x < size.width(); x += 16)
            dots << QPointF(x, y);
    }
    return dots;
}

LumoTraceFrame LumoTracePainter::frame(QSizeF size) const
{
    const double w = size.width();
    const double mid = size.height() / 2;
    const LumoTracePalette &pal = m_in.palette;
    const QColor line = lerpColor(pal.trace, pal.muted, m_in.mute);
    const QColor core = lerpColor(pal.core, pal.muted, m_in.mute);
    // Below this limit stamps keep their full severity colour while line and core are mixed with
    // the muted one; above it stamps turn muted too.
    const bool fullyMuted = m_in.mute >= 0.999;
    const auto stampColor = [&](TraceStampSeverity s) {
        return fullyMuted ? pal.muted : (s == TraceStampSeverity::alarm ? pal.alarm : pal.warning);
    };

    QList<QPainterPath> basePaths;
    QPainterPath baseline;
    baseline.moveTo(0, mid);
    baseline.lineTo(w, mid);
    basePaths << baseline;

    QList<PaintStroke> stampPaths;
    if (!m_in.offline) {
        for (const TraceStamp &stamp : computeStamps(m_in.samples.samples(), m_in.from, m_in.to, w)) {
            // Alarm beats stand taller than warnings: in a box 48 px high, mid is 24, so their
            // peaks rise 18 px against 11. The 4 px taken off leaves room for the stroke.
            const double share = stamp.severity == TraceStampSeverity::alarm ? 0.9 : 0.55;
            stampPaths << PaintStroke{complexPath(stamp.position * w - m_in.complexWidth / 2, m_in.complexWidth, mid,
                                                  share * (mid - 4)),
                                      stampColor(stamp.severity), m_in.strokeWidth, 0};
        }
        // The live beat stops 6 px before the right edge, just where the live dot begins: its
        // centre is at w - 3 and its radius is 3.
        if (m_in.live)
            basePaths << complexPath(w - m_in.complexWidth - 6, m_in.complexWidth, mid, 0.9 * (mid - 4));
    }

    LumoTraceFrame f;
    f.layerOpacity = m_in.trackOpacity;
    if (m_in.paperGrid && !m_in.coreOnly)
        f.gridColor = m_in.paperGrid;

    if (m_in.glow && !m_in.coreOnly) {
        const auto addHalos = [&](const QPainterPath &path, const QColor &color) {
            // The wide, faint blur goes first and the tighter, stronger one over it. A scale of 2
            // gives opacities of 0.24 and 0.6; at 4 the second is held at 1 by withAlpha().
            f.halos << PaintStroke{path, withAlpha(color, 0.12 * m_in.haloOpacityScale), m_in.strokeWidth, 16};
            f.halos << PaintStroke{path, withAlpha(color, 0.3 * m_in.haloOpacityScale), m_in.strokeWidth, 8};
        };
        for (const QPainterPath &path : basePaths)
            addHalos(path, line);
        for (const PaintStroke &stamp : stampPaths)
            addHalos(stamp.path, stamp.color);
    }

    const QColor baseColor = (m_in.coreOnly || m_in.glow) ? core : line;
    for (const QPainterPath &path : basePaths)
        f.strokes << PaintStroke{path, baseColor, m_in.strokeWidth, 0};
    // Stamps come after the baseline and the live beat, so their severity colour stays on top
    // where they cross.
    f.strokes << stampPaths;

    if (!m_in.offline && m_in.live && !m_in.coreOnly)
        f.liveDot = TraceDot{QPointF(w - 3, mid), 3, pal.live};
    return f;
}

void LumoTracePainter::paint(QPainter &painter, QSizeF size, GlowLayer *glow) const
{
    if (size.isEmpty())
        return;
    const LumoTraceFrame f = frame(size);

    // Opacity has to act on the finished picture: applied to each stroke, it would let the
    // baseline show through the beats. So everything is drawn at full strength into a layer that
    // is blended once.
    const bool layered = f.layerOpacity < 1;
    QImage layer;
    QPainter layerPainter;
    QPainter *p = &painter;
    if (layered) {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The layer is sized in device pixels, 400 for a 200 px item at ratio 2, and its ratio is
        // set so that drawing still uses logical coordinates.
        layer = QImage((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        layerPainter.begin(&layer);
        p = &layerPainter;
    }
    p->setRenderHint(QPainter::Antialiasing);

    if (f.gridColor)
        paintGrid(*p, size, *f.gridColor);
    if (!f.halos.isEmpty()) {
        if (glow)
            glow->paint(*p, size, f.halos);
        else
            p->drawImage(QPointF(0, 0), GlowLayer::render(size, f.halos));
    }
    for (const PaintStroke &stroke : f.strokes)
        strokePath(*p, stroke);
    if (f.liveDot) {
        p->setPen(Qt::NoPen);
        p->setBrush(f.liveDot->color);
        p->drawEllipse(f.liveDot->centre, f.liveDot->radius, f.liveDot->radius);
    }

    if (layered) {
        // Painting on the layer must end before it is drawn as an image.
        layerPainter.end();
        painter.save();
        painter.setOpacity(painter.opacity() * std::max(0.0, f.layerOpacity));
        painter.drawImage(QPointF(0, 0), layer);
        painter.restore();
    }
}

bool LumoTracePainter::shouldRepaint(const LumoTracePainter &old) const
{
    const Inputs &a = m_in;
    const Inputs &b = old.m_in;
    return !(a.samples == b.samples) || a.from != b.from || a.to != b.to || !(a.palette == b.palette)
        || a.live != b.live || a.mute != b.mute || a.trackOpacity != b.trackOpacity || a.offline != b.offline
        || a.glow != b.glow || a.haloOpacityScale != b.haloOpacityScale || a.coreOnly != b.coreOnly
        || a.complexWidth != b.complexWidth || a.paperGrid != b.paperGrid || a.strokeWidth != b.strokeWidth;
}

} // namespace korvo::ds
