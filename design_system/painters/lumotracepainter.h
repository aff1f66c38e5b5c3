#pragma once

#include "design_system/painters/healthsample.h"
#include "design_system/painters/lumotracepalette.h"
#include "design_system/painters/paintstroke.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <span>

class QPainter;

namespace korvo::ds {

class GlowLayer;

enum class TraceStampSeverity { alarm, warning };

// Where the plant's health got worse: a share of the time window and how bad.
struct TraceStamp
{
    double position = 0;
    TraceStampSeverity severity = TraceStampSeverity::warning;

    friend bool operator==(const TraceStamp &, const TraceStamp &) = default;
};

[[nodiscard]] inline size_t qHash(const TraceStamp &s, size_t seed = 0)
{
    return qHashMulti(seed, s.position, int(s.severity));
}

struct TraceDot
{
    QPointF centre;
    double radius = 0;
    QColor color;

    friend bool operator==(const TraceDot &, const TraceDot &) = default;
};

// Everything one paint of the trace draws, in order: the dot grid, the
// blurred halos, the strokes and the live dot, all inside a layer of
// `layerOpacity`.
struct LumoTraceFrame
{
    double layerOpacity = 1;
    std::optional<QColor> gridColor;
    QList<PaintStroke> halos;
    QList<PaintStroke> strokes;
    std::optional<TraceDot> liveDot;
};

// The plant-health trace of the hero: a baseline across the time window, a
// heartbeat complex wherever health got worse, the live beat and dot at the
// right end, halos in the glowing look and a dot grid in the paper look. A
// pure function of its inputs; it reads no theme.
class LumoTracePainter
{
public:
    struct Inputs
    {
        HealthSampleSeries samples;
        QDateTime from;
        QDateTime to;
        LumoTracePalette palette;
        bool live = false;
        double mute = 0;
        bool offline = false;
        bool glow = false;
        double complexWidth = 48;
        double trackOpacity = 1;
        double haloOpacityScale = 1;
        std::optional<QColor> paperGrid;
        double strokeWidth = 2.5;
        bool coreOnly = false;
    };

    explicit LumoTracePainter(Inputs inputs);

    [[nodiscard]] const Inputs &inputs() const { return m_in; }

    // The stamps to draw, clustered so that none are closer than 32 px.
    [[nodiscard]] static QList<TraceStamp> computeStamps(std::span<const HealthSample> samples, const QDateTime &from,
                                                         const QDateTime &to, double width);

    // The heartbeat shape over t in [0, 1]; positive is up.
    [[nodiscard]] static double complexY(double t);

    // One heartbeat complex from `left` over `width` around `midline`.
    [[nodiscard]] static QPainterPath complexPath(double left, double width, double midline, double amplitude);

    // Centres of the paper grid's dots: a 16 px pitch from 8 px, below the size.
    [[nodiscard]] static QList<QPointF> gridDots(QSizeF size);

    [[nodiscard]] LumoTraceFrame frame(QSizeF size) const;

    // Paints onto (0, 0, size); halos go through `glow` when given so an
    // unchanged trace reuses its blurred picture.
    void paint(QPainter &painter, QSizeF size, GlowLayer *glow = nullptr) const;

    // Samples compare by list identity, everything else by value.
    [[nodiscard]] bool shouldRepaint(const LumoTracePainter &old) const;

private:
    Inputs m_in;
};

} // namespace korvo::ds
