/*
 * Turns the raw palettes into sets of QColor roles and blends two such sets. A palette passes
 * through fromPalette() once per mode, the result stays in a function-local static, and
 * forAppearance() picks among the three by reference. Both fromPalette() and lerp() list the roles
 * by hand, so a new role has to be added to each of them.
 */
#include "design_system/tokens/fernlocolors.h"

#include "design_system/tokens/tokenlerp.h"

namespace korvo::ds {

namespace {

// fromRgba keeps the alpha channel, whereas building a QColor straight from the packed value would
// make it opaque.
QColor c(Rgba value)
{
    return QColor::fromRgba(value.argb());
}

// Overload for palette entries that may be absent: an absent one stays empty and doesn't turn into
// some default colour.
std::optional<QColor> c(std::optional<Rgba> value)
{
    return value ? std::optional<QColor>(c(*value)) : std::nullopt;
}

} // namespace

// Overload resolution picks the right conversion for each entry, plain or optional. A QColor role
// left out here would stay default-constructed, which is an invalid colour.
FernloColors FernloColors::fromPalette(const FernloPalette &p)
{
    FernloColors s;
    s.brand = c(p.brand);
    s.accent = c(p.accent);
    s.lumo = c(p.lumo);
    s.lumoCore = c(p.lumoCore);
    s.info = c(p.info);
    s.success = c(p.success);
    s.successFill = c(p.successFill);
    s.warning = c(p.warning);
    s.warningText = c(p.warningText);
    s.critical = c(p.critical);
    s.criticalText = c(p.criticalText);
    s.criticalDeep = c(p.criticalDeep);
    s.backgroundDeep = c(p.backgroundDeep);
    // buildTheme() also uses this as the scaffold background.
    s.background = c(p.background);
    s.surface = c(p.surface);
    s.surfaceNested = c(p.surfaceNested);
    // Dialogs and bottom sheets take their background from this role.
    s.surfaceRaised = c(p.surfaceRaised);
    s.border = c(p.border);
    s.borderSubtle = c(p.borderSubtle);
    s.highlight = c(p.highlight);
    s.textPrimary = c(p.textPrimary);
    s.textSecondary = c(p.textSecondary);
    s.textMuted = c(p.textMuted);
    s.criticalTint = c(p.criticalTint);
    s.accentTint = c(p.accentTint);
    s.stale = c(p.stale);
    s.neutral = c(p.neutral);
    s.neutralFill = c(p.neutralFill);
    s.neutralFillStrong = c(p.neutralFillStrong);
    s.neutralInk = c(p.neutralInk);
    s.statusFillStrong = c(p.statusFillStrong);
    s.statusFill = c(p.statusFill);
    s.onColor = c(p.onColor);
    s.onColorDark = c(p.onColorDark);
    return s;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The language makes this first initialisation thread-safe; the light and high-contrast
// sets work the same way.
const FernloColors &FernloColors::dark()
{
    static const FernloColors set = fromPalette(FernloPalette::dark());
    return set;
}

const FernloColors &FernloColors::light()
{
    static const FernloColors set = fromPalette(FernloPalette::light());
    return set;
}

const FernloColors &FernloColors::highContrast()
{
    static const FernloColors set = fromPalette(FernloPalette::highContrast());
    return set;
}

const FernloColors &FernloColors::forAppearance(AppearanceMode mode)
{
    // All three arguments are evaluated before the choice is made, so the first call builds all
    // three sets whatever the mode. The system mode yields the dark one.
    return pickForAppearance(mode, dark(), light(), highContrast());
}

// Called through lerpExtension() when two themes are blended. The result starts from
// default-constructed colours and not from a copy of either side, so a role missing from this list
// would come out unset in the blend even if both inputs have it.
FernloColors FernloColors::lerp(const FernloColors &o, double t) const
{
    FernloColors s;
    s.brand = lerpColor(brand, o.brand, t);
    s.accent = lerpColor(accent, o.accent, t);
    s.lumo = lerpColor(lumo, o.lumo, t);
    s.lumoCore = lerpColor(lumoCore, o.lumoCore, t);
    s.info = lerpColor(info, o.info, t);
    s.success = lerpColor(success, o.success, t);
    s.successFill = lerpColor(successFill, o.successFill, t);
    s.warning = lerpColor(warning, o.warning, t);
    s.warningText = lerpColor(warningText, o.warningText, t);
    s.critical = lerpColor(critical, o.critical, t);
    s.criticalText = lerpColor(criticalText, o.criticalText, t);
    s.criticalDeep = lerpColor(criticalDeep, o.criticalDeep, t);
    s.backgroundDeep = lerpColor(backgroundDeep, o.backgroundDeep, t);
    s.background = lerpColor(background, o.background, t);
    s.surface = lerpColor(surface, o.surface, t);
    s.surfaceNested = lerpColor(surfaceNested, o.surfaceNested, t);
    s.surfaceRaised = lerpColor(surfaceRaised, o.surfaceRaised, t);
    s.border = lerpColor(border, o.border, t);
    s.borderSubtle = lerpColor(borderSubtle, o.borderSubtle, t);
    s.highlight = lerpColor(highlight, o.highlight, t);
    s.textPrimary = lerpColor(textPrimary, o.textPrimary, t);
    s.textSecondary = lerpColor(textSecondary, o.textSecondary, t);
    s.textMuted = lerpColor(textMuted, o.textMuted, t);
    s.criticalTint = lerpColor(criticalTint, o.criticalTint, t);
    s.accentTint = lerpColor(accentTint, o.accentTint, t);
    s.stale = lerpColor(stale, o.stale, t);
    s.neutral = lerpColor(neutral, o.neutral, t);
    s.neutralFill = lerpColor(neutralFill, o.neutralFill, t);
    s.neutralFillStrong = lerpColor(neutralFillStrong, o.neutralFillStrong, t);
    s.neutralInk = lerpColor(neutralInk, o.neutralInk, t);
    s.statusFillStrong = lerpColor(statusFillStrong, o.statusFillStrong, t);
    s.statusFill = lerpColor(statusFill, o.statusFill, t);
    s.onColor = lerpColor(onColor, o.onColor, t);
    s.onColorDark = lerpColor(onColorDark, o.onColorDark, t);
    return s;
}

} // namespace korvo::ds

#include "moc_fernlocolors.cpp"
