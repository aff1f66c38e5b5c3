/*
 * Turns a glow recipe into two shadows of one colour, a tight stronger one and a wide fainter one.
 */
#include "design_system/tokens/glowspec.h"

#include <QtGlobal>

namespace korvo::ds {

namespace {

FernloBoxShadow shadow(const QColor &color, double alpha, double blurRadius)
{
    QColor c = color;
    // Bounded because a scaled intensity can overshoot: 0.45 * 3 = 1.35 is held at 1.
    c.setAlphaF(static_cast<float>(qBound(0.0, alpha, 1.0)));
    return FernloBoxShadow{c, blurRadius};
}

} // namespace

QList<FernloBoxShadow> GlowSpec::toBoxShadows() const
{
    return {shadow(color, 0.45 * intensity, blurRadius), shadow(color, 0.25 * intensity, blurRadius * 2)};
}

GlowSpec GlowSpec::scaled(double factor) const
{
    GlowSpec g = *this;
    g.intensity = intensity * factor;
    return g;
}

} // namespace korvo::ds

#include "moc_glowspec.cpp"
