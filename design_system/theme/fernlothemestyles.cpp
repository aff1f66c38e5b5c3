/*
 * Blends the control styles member by member for FernloThemeData::lerp(), returning new values and
 * leaving both inputs untouched. Colours and lengths go through the shared token helpers, while
 * the one flag has to switch at a fixed point.
 */
#include "design_system/theme/fernlothemestyles.h"

#include "design_system/tokens/tokenlerp.h"

namespace korvo::ds {

FernloColorScheme FernloColorScheme::lerp(const FernloColorScheme &o, double t) const
{
    FernloColorScheme s;
    // A flag has no middle value: at t = 0.49 it is still this scheme's, at 0.5 it is the other's.
    s.dark = t < 0.5 ? dark : o.dark;
    s.primary = lerpColor(primary, o.primary, t);
    s.secondary = lerpColor(secondary, o.secondary, t);
    s.error = lerpColor(error, o.error, t);
    s.onPrimary = lerpColor(onPrimary, o.onPrimary, t);
    s.onSecondary = lerpColor(onSecondary, o.onSecondary, t);
    s.onError = lerpColor(onError, o.onError, t);
    s.surface = lerpColor(surface, o.surface, t);
    s.onSurface = lerpColor(onSurface, o.onSurface, t);
    return s;
}

FernloDialogStyle FernloDialogStyle::lerp(const FernloDialogStyle &o, double t) const
{
    // The values are matched by position, so their order must follow the member declarations;
    // swapping two doubles would still compile.
    return FernloDialogStyle{lerpColor(background, o.background, t), lerpDouble(elevation, o.elevation, t),
                             lerpDouble(radius, o.radius, t), lerpColor(borderColor, o.borderColor, t),
                             lerpDouble(borderWidth, o.borderWidth, t)};
}

FernloBottomSheetStyle FernloBottomSheetStyle::lerp(const FernloBottomSheetStyle &o, double t) const
{
    return FernloBottomSheetStyle{lerpColor(background, o.background, t), lerpDouble(elevation, o.elevation, t),
                                  lerpDouble(topRadius, o.topRadius, t)};
}

} // namespace korvo::ds

#include "moc_fernlothemestyles.cpp"
