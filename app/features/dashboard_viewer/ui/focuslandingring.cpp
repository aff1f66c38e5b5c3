/*
 * Works out the landing ring's look from the design tokens and its opacity from the animation
 * value, with a stateless QML singleton forwarding to both.
 */
#include "features/dashboard_viewer/ui/focuslandingring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvo {

FocusLandingRingLook FocusLandingRingLook::resolve(const ds::FernloEffects &effects,
                                                   const ds::FernloElevation &elevation)
{
    FocusLandingRingLook look;
    look.borderWidth = effects.focusBorder.width;
    look.borderColor = effects.focusBorder.color;
    look.radius = elevation.cardRadius;
    if (effects.selectionEmphasis.glow)
        look.shadows = effects.selectionEmphasis.glow->scaled(1.5).toBoxShadows();
    return look;
}

double focusLandingRingOpacity(std::optional<double> t)
{
    if (!t)
        return 1;
    const double v = *t;
    // The cosine of an infinity is NaN and clamp lets NaN through, so such a value gives full
    // opacity instead.
    if (!std::isfinite(v))
        return 1;
    // The cosine makes two full turns: t = 0 gives 1, 0.25 gives 0.75 × 0.7 = 0.525, 0.5 gives
    // 0.5, 0.75 gives 0.175 and 1 gives 0.
    const double o = (1 - v) * (0.85 + 0.15 * std::cos(4 * std::numbers::pi * v));
    return std::clamp(o, 0.0, 1.0);
}

FocusLandingRules::FocusLandingRules(QObject *parent)
    : QObject(parent)
{
}

FocusLandingRingLook FocusLandingRules::look(const ds::FernloEffects &effects,
                                             const ds::FernloElevation &elevation) const
{
    return FocusLandingRingLook::resolve(effects, elevation);
}

double FocusLandingRules::opacity(double t, bool animating) const
{
    return focusLandingRingOpacity(animating ? std::optional<double>(t) : std::nullopt);
}

} // namespace korvo
