/*
 * Builds the glow, border and emphasis recipes of each appearance and hands out one shared,
 * constant set per mode. Each builder starts from a default FernloEffects and sets what its look
 * uses, so a field left alone also matters: an unset optional makes its flag read false in QML.
 * Moving between sets is a hard switch, while copyWith yields a separate copy with another
 * intensity.
 */
#include "design_system/tokens/fernloeffects.h"

namespace korvo::ds {

namespace {

QColor effectColor(QRgb argb)
{
    return QColor::fromRgba(argb);
}

GlowSpec glow(QRgb color, double blur, GlowTechnique technique, double intensity)
{
    return GlowSpec{effectColor(color), blur, technique, intensity};
}

FernloBorderSide side(double width, QRgb color)
{
    return FernloBorderSide{width, effectColor(color)};
}

FernloEffects darkEffects()
{
    FernloEffects e;
    e.criticalEmphasis.glow = glow(0xFFD63528, 16, GlowTechnique::analyticRRect, 1.0);
    // The leading byte is alpha: 0x1A is 26 of 255, a tint of about 10 %.
    e.criticalEmphasis.fill = effectColor(0x1AB71C1C);
    e.criticalEmphasis.border = side(2, 0xFFD63528);
    e.lumoEmphasis.glow = glow(0xFF00CFF4, 12, GlowTechnique::bakedSprite, 0.8);
    e.primaryButtonEmphasis.glow = glow(0xFF14A5D8, 8, GlowTechnique::analyticRRect, 0.55);
    e.selectionEmphasis.glow = glow(0xFF14A5D8, 6, GlowTechnique::analyticRRect, 0.44);
    e.selectionEmphasis.fill = effectColor(0x1F14A5D8);
    e.criticalTextGlow = glow(0xFFD63528, 6, GlowTechnique::textShadow, 1.0);
    e.successGlow = glow(0xFF22C55E, 8, GlowTechnique::bakedSprite, 0.6);
    e.focusBorder = side(2, 0xFF14A5D8);
    e.topHighlight = effectColor(0x0FFFFFFF);
    e.haloSpread = 2.5;
    e.ribbonInactiveOpacity = 0.55;
    e.intensity = 1.0;
    e.traceCore = effectColor(0xFFC6EFFC);
    QColor centre = effectColor(0xFF00CFF4);
    centre.setAlphaF(0.07f);
    // The rim repeats the centre's RGB at alpha 0, so a blend from centre to rim changes only the
    // alpha.
    QColor rim = effectColor(0xFF00CFF4);
    rim.setAlphaF(0.0f);
    e.ambientGradient = FernloRadialGradient{1.1, centre, rim};
    return e;
}

FernloEffects lightEffects()
{
    FernloEffects e;
    // No glow, top highlight or ambient gradient is set for light; this fill keeps
    // criticalEmphasis from counting as plain.
    e.criticalEmphasis.fill = effectColor(0xFFFEF2F2);
    e.criticalEmphasis.border = side(3, 0xFFDC2626);
    e.criticalEmphasis.accentBar = side(8, 0xFFB91C1C);
    e.selectionEmphasis.fill = effectColor(0x1A00719C);
    e.selectionEmphasis.border = side(2, 0xFF00719C);
    e.focusBorder = side(2, 0xFF00719C);
    e.haloSpread = 0;
    e.ribbonInactiveOpacity = 1.0;
    e.intensity = 1.0;
    e.traceCore = effectColor(0xFF0E7490);
    return e;
}

FernloEffects highContrastEffects()
{
    FernloEffects e;
    // Only a border and an accent bar: adding a glow or fill here would turn plainEmphasis false,
    // and components would no longer recognise the high-contrast look.
    e.criticalEmphasis.border = side(2, 0xFF000000);
    e.criticalEmphasis.accentBar = side(6, 0xFFC62828);
    e.primaryButtonEmphasis.border = side(2, 0xFF000000);
    e.selectionEmphasis.accentBar = side(6, 0xFF005A7C);
    e.focusBorder = side(3, 0xFF000000);
    e.haloSpread = 0;
    e.ribbonInactiveOpacity = 1.0;
    e.intensity = 1.0;
    e.traceCore = effectColor(0xFF0A1E26);
    return e;
}

} // namespace

const FernloEffects &FernloEffects::forAppearance(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::light: {
        // Built on the first request for this mode only; the braces give each case its own static
        // named set.
        static const FernloEffects set = lightEffects();
        return set;
    }
    case AppearanceMode::highContrast: {
        static const FernloEffects set = highContrastEffects();
        return set;
    }
    case AppearanceMode::system:
    case AppearanceMode::dark:
        break;
    }
    static const FernloEffects set = darkEffects();
    return set;
}

FernloEffects FernloEffects::copyWith(double newIntensity) const
{
    FernloEffects e = *this;
    // Changes the set-wide factor only; the intensity inside each GlowSpec stays as built.
    e.intensity = newIntensity;
    return e;
}

const FernloEffects &FernloEffects::lerp(const FernloEffects &other, double t) const
{
    // Returns one of the operands by reference, so both must outlive the use of the result.
    return t < 0.5 ? *this : other;
}

} // namespace korvo::ds

#include "moc_fernloeffects.cpp"
