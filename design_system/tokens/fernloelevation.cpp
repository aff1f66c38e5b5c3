/*
 * Provides the elevation, border and accent-bar values of each appearance, and field-by-field
 * blends between them. The three sets are built together on the first request and shared from then
 * on.
 */
#include "design_system/tokens/fernloelevation.h"

#include "design_system/tokens/tokenlerp.h"

namespace korvo::ds {

namespace {

FernloElevation make(double cardElevation, QRgb borderColor, double borderWidth, double accentBarWidth)
{
    // The radii are not parameters: they keep the header's defaults, so the three sets share the
    // same corners.
    FernloElevation e;
    e.cardElevation = cardElevation;
    e.borderColor = QColor::fromRgba(borderColor);
    e.borderWidth = borderWidth;
    e.accentBarWidth = accentBarWidth;
    return e;
}

} // namespace

const FernloElevation &FernloElevation::forAppearance(AppearanceMode mode)
{
    // 0x29 is alpha 41 of 255, a white border at about 16 %.
    static const FernloElevation dark = make(0, 0x29FFFFFF, 1, 3);
    static const FernloElevation light = make(2, 0xFFC9D2CF, 1, 3);
    static const FernloElevation highContrast = make(0, 0xFF000000, 2, 6);
    return pickForAppearance(mode, dark, light, highContrast);
}

FernloElevation FernloElevation::lerp(const FernloElevation &o, double t) const
{
    FernloElevation e;
    e.cardElevation = lerpDouble(cardElevation, o.cardElevation, t);
    // Equal in the three built sets, yet blended too, since either operand may be a set with other
    // radii.
    e.panelRadius = lerpDouble(panelRadius, o.panelRadius, t);
    e.cardRadius = lerpDouble(cardRadius, o.cardRadius, t);
    e.nestedRadius = lerpDouble(nestedRadius, o.nestedRadius, t);
    e.buttonRadius = lerpDouble(buttonRadius, o.buttonRadius, t);
    e.pillRadius = lerpDouble(pillRadius, o.pillRadius, t);
    e.dialogRadius = lerpDouble(dialogRadius, o.dialogRadius, t);
    e.heroRadius = lerpDouble(heroRadius, o.heroRadius, t);
    e.borderWidth = lerpDouble(borderWidth, o.borderWidth, t);
    e.borderColor = lerpColor(borderColor, o.borderColor, t);
    e.accentBarWidth = lerpDouble(accentBarWidth, o.accentBarWidth, t);
    return e;
}

} // namespace korvo::ds

#include "moc_fernloelevation.cpp"
