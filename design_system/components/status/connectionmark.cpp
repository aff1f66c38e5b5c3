/*
 * Maps a connection status to its spoken label, shape and colour, lays the mark out in a square
 * and paints it, and computes the opacity of the breathing dot. Geometry is worked out apart from
 * painting, so it can be checked without a painter. The breath runs from phase to eased opacity to
 * visible step, and breathSteps samples that last function over one period.
 */
#include "design_system/components/status/connectionmark.h"

#include "design_system/motion/visiblestep.h"
#include "design_system/tokens/fernlocolors.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

QString connectionStatusLabel(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::Live:
        return u"Connection live"_s;
    case ConnectionStatus::Delayed:
        return u"Connection delayed"_s;
    case ConnectionStatus::Offline:
        return u"Connection offline"_s;
    case ConnectionStatus::Stale:
        return u"Connection stale"_s;
    case ConnectionStatus::Loading:
        return u"Loading data"_s;
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new status is not handled here.
    return {};
}

ConnectionMarkKind connectionMarkKind(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::Stale:
        return ConnectionMarkKind::FlatLine;
    case ConnectionStatus::Loading:
        return ConnectionMarkKind::Ring;
    case ConnectionStatus::Live:
    case ConnectionStatus::Delayed:
    case ConnectionStatus::Offline:
        break;
    }
    // Live, delayed and offline share the dot and differ only by colour and label.
    return ConnectionMarkKind::Dot;
}

QColor connectionMarkColor(ConnectionStatus status, const FernloColors &colors)
{
    switch (status) {
    case ConnectionStatus::Live:
        return colors.success;
    case ConnectionStatus::Delayed:
        return colors.warning;
    case ConnectionStatus::Offline:
        return colors.critical;
    case ConnectionStatus::Stale:
        return colors.stale;
    case ConnectionStatus::Loading:
        return colors.textMuted;
    }
    return {};
}

ConnectionMarkGeometry connectionMarkGeometry(ConnectionStatus status, const FernloColors &colors, double side)
{
    ConnectionMarkGeometry mark;
    mark.kind = connectionMarkKind(status);
    mark.color = connectionMarkColor(status, colors);
    const QRectF square(0, 0, side, side);
    switch (mark.kind) {
    case ConnectionMarkKind::Dot:
        mark.circle = square;
        break;
    case ConnectionMarkKind::Ring:
        // The border lies inside the square.
        mark.strokeWidth = kRingStrokeWidth;
        // The pen straddles the circle, so it is inset by half the stroke: for side 8 it runs from
        // 0.75 to 7.25, and the stroke's outer edge meets the square at 0 and 8.
        mark.circle = square.adjusted(kRingStrokeWidth / 2, kRingStrokeWidth / 2, -kRingStrokeWidth / 2,
                                      -kRingStrokeWidth / 2);
        break;
    case ConnectionMarkKind::FlatLine:
        // A heartbeat of amplitude 0: straight across the middle.
        mark.strokeWidth = kFlatLineStrokeWidth;
        mark.line = QLineF(0, side / 2, side, side / 2);
        break;
    }
    return mark;
}

void paintConnectionMark(QPainter &painter, const ConnectionMarkGeometry &mark, double opacity)
{
    // Pen, brush, hint and opacity are put back at the end, so the caller's painter state
    // survives.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // This replaces the painter's current opacity rather than multiplying it.
    painter.setOpacity(opacity);
    switch (mark.kind) {
    case ConnectionMarkKind::Dot:
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark.color);
        painter.drawEllipse(mark.circle);
        break;
    case ConnectionMarkKind::Ring:
        painter.setPen(QPen(mark.color, mark.strokeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark.circle);
        break;
    case ConnectionMarkKind::FlatLine:
        painter.setPen(QPen(mark.color, mark.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(mark.line);
        break;
    }
    painter.restore();
}

double breathOpacity(double phase)
{
    // Built once, as the curve is the same for each call. The last point has to be (1, 1) for the
    // spline to end at full progress.
    static const QEasingCurve easeInOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    // Keeps only the fraction, so any finite phase wraps into one cycle: 1.25 becomes 0.25 and
    // -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    const double t = p <= 0.5 ? p * 2 : 2 - p * 2; // up, then back down
    // Phases 0.25 and 0.75 both give t = 0.5, which the symmetric curve leaves at 0.5, so the
    // opacity is 0.8 + 0.2 * 0.5 = 0.9. Phase 0 gives 0.8 and phase 0.5 gives 1.0.
    return kBreathLowOpacity + (1.0 - kBreathLowOpacity) * easeInOut.valueForProgress(t);
}

double steppedBreathOpacity(double phase)
{
    // The rounding below uses the motion code's step, so the build stops if the constant published
    // in the header drifts from it.
    static_assert(kBreathOpacityStep == kVisibleOpacityStep);
    return onVisibleStep(breathOpacity(phase), kBreathLowOpacity);
}

// The sampler receives the stepped function, not the smooth one, so neighbouring phases share
// equal opacities that can be held as one stretch.
std::vector<BreathStep> breathSteps(int periodMs) { return sampleBreathSteps(periodMs, steppedBreathOpacity); }

} // namespace korvo::ds
