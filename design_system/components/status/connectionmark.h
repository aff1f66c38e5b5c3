#pragma once

#include "design_system/components/status/connectionstatus.h"
#include "design_system/motion/breathclock.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace korvo::ds {

struct FernloColors;

// What the connection indicator draws for each status, as plain functions the
// painted item and the tests share.
enum class ConnectionMarkKind {
    Dot,      // filled circle
    FlatLine, // the heartbeat line at zero amplitude
    Ring,     // hollow circle
};

struct ConnectionMarkGeometry
{
    ConnectionMarkKind kind = ConnectionMarkKind::Dot;
    QColor color;
    QRectF circle;     // Dot: the filled disc; Ring: the stroke's centre line
    QLineF line;       // FlatLine
    double strokeWidth = 0;
};

inline constexpr double kRingStrokeWidth = 1.5;
inline constexpr double kFlatLineStrokeWidth = 2.0;
inline constexpr double kBreathLowOpacity = 0.8;
// The breath moves in visible steps (design_system/motion/visiblestep.h).
inline constexpr double kBreathOpacityStep = 1.0 / 64;

[[nodiscard]] QString connectionStatusLabel(ConnectionStatus status);
[[nodiscard]] ConnectionMarkKind connectionMarkKind(ConnectionStatus status);
[[nodiscard]] QColor connectionMarkColor(ConnectionStatus status, const FernloColors &colors);
// The mark of `status` filling a square of `side`.
[[nodiscard]] ConnectionMarkGeometry connectionMarkGeometry(ConnectionStatus status, const FernloColors &colors,
                                                            double side);
void paintConnectionMark(QPainter &painter, const ConnectionMarkGeometry &mark, double opacity = 1.0);

// Opacity of the breathing live dot at `phase` in [0, 1) of one full cycle
// (0.8 up to 1.0 and back, each way eased in and out).
[[nodiscard]] double breathOpacity(double phase);
// breathOpacity on the nearest step of kBreathOpacityStep: what the dot is
// painted with, so it repaints only when the step changes.
[[nodiscard]] double steppedBreathOpacity(double phase);

// One cycle of the stepped breath as the opacity held for each stretch and
// the stretch's length, in order from phase 0; the lengths add up to
// `periodMs`. The dot waits out each stretch instead of ticking every frame.
[[nodiscard]] std::vector<BreathStep> breathSteps(int periodMs);

} // namespace korvo::ds
