/*
 * Picks a button's colours by ruling out cases in order: disabled, then secondary, then primary at
 * rest, and last the emphasis of an engaged primary. Each early return keeps later steps from
 * touching that look, so the order matters.
 */
#include "design_system/components/buttons/korvobuttonlook.h"

namespace korvo::ds {

namespace {
// Scales the colour's existing alpha: 0.5 with a factor of 0.16 gives 0.08.
QColor withAlphaFactor(QColor color, double factor)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}
} // namespace

KorvoButtonLook korvoButtonLook(const FernloColors &colors, const FernloEffects &effects,
                                const FernloElevation &elevation, const KorvoButtonInputs &inputs)
{
    const bool plain = effects.plainEmphasis();
    KorvoButtonLook look;
    look.borderWidth = elevation.borderWidth;
    if (!inputs.enabled) {
        look.content = colors.textMuted;
        look.border = plain ? colors.textMuted : withAlphaFactor(colors.textMuted, 0.14);
        if (!plain)
            look.fill = withAlphaFactor(colors.textMuted, 0.14);
        return look;
    }
    if (inputs.variant == KorvoButtonVariant::secondary) {
        look.content = colors.textPrimary;
        look.border = colors.borderSubtle;
        return look;
    }
    look.content = colors.accent;
    look.border = colors.accent;
    if (!plain)
        look.fill = withAlphaFactor(colors.accent, 0.16);

    const bool engaged = inputs.hovered || inputs.pressed || inputs.focused;
    // A busy primary button stays at its resting look even when hovered or focused.
    if (!inputs.interactive() || !engaged)
        return look;
    const EmphasisSpec &emphasis = effects.primaryButtonEmphasis;
    // A glow of another technique adds no shadows here, but the emphasis fill and border still
    // apply.
    if (emphasis.glow && emphasis.glow->technique == GlowTechnique::analyticRRect)
        look.shadows = emphasis.glow->toBoxShadows();
    if (emphasis.fill)
        look.fill = emphasis.fill;
    if (emphasis.border) {
        look.border = emphasis.border->color;
        look.borderWidth = emphasis.border->width;
    }
    return look;
}

double korvoButtonWidthFor(double labelWidth, double unit, bool hasIcon)
{
    // With a unit of 8, a 50-pixel label gives 114, or 148 with an icon.
    return labelWidth + 8 * unit + (hasIcon ? 2 * unit + 18 : 0);
}

} // namespace korvo::ds

#include "moc_korvobuttonlook.cpp"
