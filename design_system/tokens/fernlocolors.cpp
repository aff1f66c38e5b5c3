#include "design_system/tokens/fernlocolors.h"

#include "design_system/tokens/tokenlerp.h"

namespace korvo::ds {

namespace {

QColor c(QRgb argb)
{
    return QColor::fromRgba(argb);
}

FernloColors makeDark()
{
    FernloColors s;
    s.brand = c(0xFF1F9352);
    s.accent = c(0xFF14A5D8);
    s.lumo = c(0xFF00CFF4);
    s.lumoCore = c(0xFFC6EFFC);
    s.info = c(0xFF5B9BFF);
    s.success = c(0xFF22C55E);
    s.successFill = c(0xFF17834A);
    s.warning = c(0xFFFFC53D);
    s.warningText = c(0xFFFFC53D);
    s.critical = c(0xFFD63528);
    s.criticalText = c(0xFFFF7A70);
    s.criticalDeep = c(0xFFB71C1C);
    s.backgroundDeep = c(0xFF04080B);
    s.background = c(0xFF070D12);
    s.surface = c(0xFF121A21);
    s.surfaceNested = c(0xFF18232C);
    s.surfaceRaised = c(0xFF202D38);
    s.border = c(0x29FFFFFF);
    s.borderSubtle = c(0x14FFFFFF);
    s.highlight = c(0x0FFFFFFF);
    s.textPrimary = c(0xFFECF2F6);
    s.textSecondary = c(0xFF9DAAB6);
    s.textMuted = c(0xFF6C7784);
    s.criticalTint = c(0x1AB71C1C);
    s.accentTint = c(0x1F14A5D8);
    s.stale = c(0xFF66707A);
    s.neutral = c(0xFF8A97A2);
    s.neutralFill = c(0xFF232E36);
    s.neutralFillStrong = c(0xFF2C3842);
    s.neutralInk = c(0xFF5E6C76);
    s.statusFillStrong = c(0xFF202D38);
    s.statusFill = c(0xFF121A21);
    s.onColor = c(0xFFFFFFFF);
    s.onColorDark = c(0xFF000000);
    return s;
}

FernloColors makeLight()
{
    FernloColors s;
    s.brand = c(0xFF1F9352);
    s.accent = c(0xFF00719C);
    s.lumo = c(0xFF0E7490);
    s.lumoCore = c(0xFF0E7490);
    s.info = c(0xFF2563EB);
    s.success = c(0xFF0F7A37);
    s.successFill = c(0xFF2E9558);
    s.warning = c(0xFFFFC53D);
    s.warningText = c(0xFF6E4A00);
    s.critical = c(0xFFDC2626);
    s.criticalText = c(0xFFC81E1E);
    s.criticalDeep = c(0xFFB91C1C);
    s.backgroundDeep = c(0xFFE8EDEB);
    s.background = c(0xFFF4F7F6);
    s.surface = c(0xFFFFFFFF);
    s.surfaceNested = c(0xFFEDF2F0);
    s.surfaceRaised = c(0xFFFFFFFF);
    s.border = c(0xFFC9D2CF);
    s.borderSubtle = c(0xFFE2E8E6);
    s.highlight = std::nullopt;
    s.textPrimary = c(0xFF17211F);
    s.textSecondary = c(0xFF4E5B58);
    s.textMuted = c(0xFF657270);
    s.criticalTint = c(0xFFFEF2F2);
    s.accentTint = c(0x1A00719C);
    s.stale = c(0xFF7E8890);
    s.neutral = c(0xFF5B6664);
    s.neutralFill = c(0xFFE4E9E7);
    s.neutralFillStrong = c(0xFFD5DCD9);
    s.neutralInk = c(0xFF76817D);
    s.statusFillStrong = c(0xFFFFFFFF);
    s.statusFill = c(0xFFEDF2F0);
    s.onColor = c(0xFFFFFFFF);
    s.onColorDark = c(0xFF000000);
    return s;
}

FernloColors makeHighContrast()
{
    FernloColors s;
    s.brand = c(0xFF0A5C2E);
    s.accent = c(0xFF005A7C);
    s.lumo = c(0xFF0A1E26);
    s.lumoCore = c(0xFF0A1E26);
    s.info = c(0xFF1E40AF);
    s.success = c(0xFF0A5C2E);
    s.successFill = c(0xFF0A5C2E);
    s.warning = c(0xFFFFC53D);
    s.warningText = c(0xFF6E4A00);
    s.critical = c(0xFFC62828);
    s.criticalText = c(0xFF991B1B);
    s.criticalDeep = c(0xFF8E1A1A);
    s.backgroundDeep = c(0xFFFFFFFF);
    s.background = c(0xFFFFFFFF);
    s.surface = c(0xFFFFFFFF);
    s.surfaceNested = c(0xFFFFFFFF);
    s.surfaceRaised = c(0xFFFFFFFF);
    s.border = c(0xFF000000);
    s.borderSubtle = c(0xFF000000);
    s.highlight = std::nullopt;
    s.textPrimary = c(0xFF000000);
    s.textSecondary = c(0xFF333333);
    s.textMuted = c(0xFF575757);
    s.criticalTint = c(0x00000000);
    s.accentTint = std::nullopt;
    s.stale = c(0xFF575757);
    s.neutral = c(0xFF333333);
    s.neutralFill = c(0xFFE0E0E0);
    s.neutralFillStrong = c(0xFFE0E0E0);
    s.neutralInk = c(0xFF575757);
    s.statusFillStrong = c(0xFFFFFFFF);
    s.statusFill = c(0xFFFFFFFF);
    s.onColor = c(0xFFFFFFFF);
    s.onColorDark = c(0xFF000000);
    return s;
}

} // namespace

const FernloColors &FernloColors::dark()
{
    static const FernloColors set = makeDark();
    return set;
}

const FernloColors &FernloColors::light()
{
    static const FernloColors set = makeLight();
    return set;
}

const FernloColors &FernloColors::highContrast()
{
    static const FernloColors set = makeHighContrast();
    return set;
}

const FernloColors &FernloColors::forAppearance(AppearanceMode mode)
{
    return pickForAppearance(mode, dark(), light(), highContrast());
}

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
