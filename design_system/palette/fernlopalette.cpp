/*
 * Holds the literal colour tables of the three appearances and hands them out by reference. Each
 * table is filled by its own builder, run once on the first request and kept for the life of the
 * process. Some roles repeat another role's value as a separate literal, so changing one does not
 * change the other.
 */
#include "design_system/palette/fernlopalette.h"

namespace korvo::ds {

namespace {

FernloPalette makeDark()
{
    // Rgba starts as 0, fully transparent, so a role left out here would compile and draw nothing.
    FernloPalette s;
    s.brand = Rgba(0xFF1F9352);
    s.accent = Rgba(0xFF14A5D8);
    s.lumo = Rgba(0xFF00CFF4);
    s.lumoCore = Rgba(0xFFC6EFFC);
    s.info = Rgba(0xFF5B9BFF);
    s.success = Rgba(0xFF22C55E);
    s.successFill = Rgba(0xFF17834A);
    s.warning = Rgba(0xFFFFC53D);
    s.warningText = Rgba(0xFFFFC53D);
    s.critical = Rgba(0xFFD63528);
    s.criticalText = Rgba(0xFFFF7A70);
    s.criticalDeep = Rgba(0xFFB71C1C);
    s.backgroundDeep = Rgba(0xFF04080B);
    s.background = Rgba(0xFF070D12);
    s.surface = Rgba(0xFF121A21);
    s.surfaceNested = Rgba(0xFF18232C);
    s.surfaceRaised = Rgba(0xFF202D38);
    // The top byte is alpha: 0x29 is 41 of 255, about 16 % white, so the line takes on the surface
    // below it. borderSubtle and highlight work the same way at about 8 % and 6 %.
    s.border = Rgba(0x29FFFFFF);
    s.borderSubtle = Rgba(0x14FFFFFF);
    s.highlight = Rgba(0x0FFFFFFF);
    s.textPrimary = Rgba(0xFFECF2F6);
    s.textSecondary = Rgba(0xFF9DAAB6);
    s.textMuted = Rgba(0xFF6C7784);
    // This is criticalDeep at about 10 % (0x1A is 26 of 255); accentTint below is accent at about
    // 12 %. A new base colour needs its tint edited too.
    s.criticalTint = Rgba(0x1AB71C1C);
    s.accentTint = Rgba(0x1F14A5D8);
    s.stale = Rgba(0xFF66707A);
    s.neutral = Rgba(0xFF8A97A2);
    s.neutralFill = Rgba(0xFF232E36);
    s.neutralFillStrong = Rgba(0xFF2C3842);
    s.neutralInk = Rgba(0xFF5E6C76);
    // The two status fills repeat surfaceRaised and surface.
    s.statusFillStrong = Rgba(0xFF202D38);
    s.statusFill = Rgba(0xFF121A21);
    s.onColor = Rgba(0xFFFFFFFF);
    s.onColorDark = Rgba(0xFF000000);
    return s;
}

FernloPalette makeLight()
{
    FernloPalette s;
    s.brand = Rgba(0xFF1F9352);
    s.accent = Rgba(0xFF00719C);
    s.lumo = Rgba(0xFF0E7490);
    // Equal to lumo, so a core drawn over the line does not stand out, unlike in the dark palette.
    s.lumoCore = Rgba(0xFF0E7490);
    s.info = Rgba(0xFF2563EB);
    s.success = Rgba(0xFF0F7A37);
    s.successFill = Rgba(0xFF2E9558);
    s.warning = Rgba(0xFFFFC53D);
    // Much darker than warning, which is too pale to read as text on a white surface; the dark
    // palette uses one value for both.
    s.warningText = Rgba(0xFF6E4A00);
    s.critical = Rgba(0xFFDC2626);
    s.criticalText = Rgba(0xFFC81E1E);
    s.criticalDeep = Rgba(0xFFB91C1C);
    s.backgroundDeep = Rgba(0xFFE8EDEB);
    s.background = Rgba(0xFFF4F7F6);
    s.surface = Rgba(0xFFFFFFFF);
    s.surfaceNested = Rgba(0xFFEDF2F0);
    s.surfaceRaised = Rgba(0xFFFFFFFF);
    s.border = Rgba(0xFFC9D2CF);
    s.borderSubtle = Rgba(0xFFE2E8E6);
    // No colour at all, which is not the same as a transparent one: readers must test the optional
    // before using it.
    s.highlight = std::nullopt;
    s.textPrimary = Rgba(0xFF17211F);
    s.textSecondary = Rgba(0xFF4E5B58);
    s.textMuted = Rgba(0xFF657270);
    s.criticalTint = Rgba(0xFFFEF2F2);
    // The one translucent value of this palette, accent at about 10 %; the other tint and the
    // borders are opaque.
    s.accentTint = Rgba(0x1A00719C);
    s.stale = Rgba(0xFF7E8890);
    s.neutral = Rgba(0xFF5B6664);
    s.neutralFill = Rgba(0xFFE4E9E7);
    s.neutralFillStrong = Rgba(0xFFD5DCD9);
    s.neutralInk = Rgba(0xFF76817D);
    s.statusFillStrong = Rgba(0xFFFFFFFF);
    s.statusFill = Rgba(0xFFEDF2F0);
    s.onColor = Rgba(0xFFFFFFFF);
    s.onColorDark = Rgba(0xFF000000);
    return s;
}

FernloPalette makeHighContrast()
{
    FernloPalette s;
    s.brand = Rgba(0xFF0A5C2E);
    s.accent = Rgba(0xFF005A7C);
    s.lumo = Rgba(0xFF0A1E26);
    s.lumoCore = Rgba(0xFF0A1E26);
    s.info = Rgba(0xFF1E40AF);
    // brand, success and successFill are one green here, so they cannot be told apart by colour.
    s.success = Rgba(0xFF0A5C2E);
    s.successFill = Rgba(0xFF0A5C2E);
    s.warning = Rgba(0xFFFFC53D);
    s.warningText = Rgba(0xFF6E4A00);
    s.critical = Rgba(0xFFC62828);
    s.criticalText = Rgba(0xFF991B1B);
    s.criticalDeep = Rgba(0xFF8E1A1A);
    // The backgrounds and surfaces from here on are all plain white, so edges show only through
    // the black borders, and borderSubtle is as strong as border.
    s.backgroundDeep = Rgba(0xFFFFFFFF);
    s.background = Rgba(0xFFFFFFFF);
    s.surface = Rgba(0xFFFFFFFF);
    s.surfaceNested = Rgba(0xFFFFFFFF);
    s.surfaceRaised = Rgba(0xFFFFFFFF);
    s.border = Rgba(0xFF000000);
    s.borderSubtle = Rgba(0xFF000000);
    s.highlight = std::nullopt;
    s.textPrimary = Rgba(0xFF000000);
    s.textSecondary = Rgba(0xFF333333);
    s.textMuted = Rgba(0xFF575757);
    // criticalTint is not optional, so its absence is written as fully transparent; accentTint can
    // hold no colour.
    s.criticalTint = Rgba(0x00000000);
    s.accentTint = std::nullopt;
    s.stale = Rgba(0xFF575757);
    s.neutral = Rgba(0xFF333333);
    s.neutralFill = Rgba(0xFFE0E0E0);
    s.neutralFillStrong = Rgba(0xFFE0E0E0);
    s.neutralInk = Rgba(0xFF575757);
    s.statusFillStrong = Rgba(0xFFFFFFFF);
    s.statusFill = Rgba(0xFFFFFFFF);
    s.onColor = Rgba(0xFFFFFFFF);
    s.onColorDark = Rgba(0xFF000000);
    return s;
}

} // namespace

const FernloPalette &FernloPalette::dark()
{
    // A local static is initialised once, even when threads race to the first call, and callers
    // may keep the reference.
    static const FernloPalette palette = makeDark();
    return palette;
}

const FernloPalette &FernloPalette::light()
{
    static const FernloPalette palette = makeLight();
    return palette;
}

const FernloPalette &FernloPalette::highContrast()
{
    static const FernloPalette palette = makeHighContrast();
    return palette;
}

const FernloPalette &FernloPalette::forAppearance(AppearanceMode mode)
{
    // All three palettes are evaluated as arguments, so the first call builds each of them
    // whatever the mode.
    return pickForAppearance(mode, dark(), light(), highContrast());
}

} // namespace korvo::ds
