/*
 * Blends colours channel by channel in 8-bit ARGB, with an overload that fades when one side is
 * missing.
 */
#include "design_system/tokens/tokenlerp.h"

#include <QtGlobal>

#include <cmath>

namespace korvo::ds {

namespace {

int lerpChannel(int a, int b, double t)
{
    // Bounded because t outside 0 to 1 overshoots: 0 to 200 at t 1.5 gives 300, held at 255.
    return qBound(0, static_cast<int>(std::lround(a + (b - a) * t)), 255);
}

QColor scaleAlpha(const QColor &c, double factor)
{
    QColor out = c;
    out.setAlpha(qBound(0, static_cast<int>(std::lround(c.alpha() * factor)), 255));
    return out;
}

} // namespace

QColor lerpColor(const QColor &a, const QColor &b, double t)
{
    const QRgb x = a.rgba();
    const QRgb y = b.rgba();
    return QColor::fromRgba(qRgba(lerpChannel(qRed(x), qRed(y), t), lerpChannel(qGreen(x), qGreen(y), t),
                                  lerpChannel(qBlue(x), qBlue(y), t), lerpChannel(qAlpha(x), qAlpha(y), t)));
}

std::optional<QColor> lerpColor(const std::optional<QColor> &a, const std::optional<QColor> &b, double t)
{
    if (!a && !b)
        return std::nullopt;
    if (!a)
        return scaleAlpha(*b, t);
    // The present side fades out as t grows: alpha 200 at t 0.25 becomes 150.
    if (!b)
        return scaleAlpha(*a, 1.0 - t);
    return lerpColor(*a, *b, t);
}

} // namespace korvo::ds
