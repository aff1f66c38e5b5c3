#pragma once

#include "design_system/theme/fernlothemestyles.h"
#include "design_system/tokens/appearancemode.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/fernlomotion.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotypography.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace korvo::ds {

using FernloThemeExtension = std::variant<FernloColors, FernloEffects, FernloTypography, FernloSpacing,
                                          FernloElevation, FernloMotion, FernloDataViz>;

// The root theme: the control-level styles plus the token sets attached as
// extensions, looked up by their type. Immutable once built; fernloTheme()
// hands out one shared object per mode, so identity tells themes apart.
class FernloThemeData
{
public:
    FernloColorScheme colorScheme;
    FernloDialogStyle dialogStyle;
    FernloBottomSheetStyle bottomSheetStyle;
    QString fontFamily;
    QColor scaffoldBackground;
    std::vector<FernloThemeExtension> extensions;

    [[nodiscard]] bool isDark() const { return colorScheme.dark; }

    // The extension of type T, or null when the theme carries none.
    template<typename T>
    [[nodiscard]] const T *extension() const
    {
        for (const auto &e : extensions)
            if (const T *found = std::get_if<T>(&e))
                return found;
        return nullptr;
    }

    // Styles blend; each extension blends with the other theme's extension of
    // its type, or stays as it is when the other has none.
    [[nodiscard]] FernloThemeData lerp(const FernloThemeData &other, double t) const;
};

using FernloThemePtr = std::shared_ptr<const FernloThemeData>;

// The cached theme of a mode; built on the first request, kept for the run.
[[nodiscard]] FernloThemePtr fernloTheme(AppearanceMode mode);

// The theme with its effects' intensity at 0.6; the same overlay object for
// the same theme object while that theme lives. A theme without effects is
// returned as it is.
[[nodiscard]] FernloThemePtr wallMountOverlay(const FernloThemePtr &theme);

// Accessors: the token set of the theme, or std::logic_error "Fernlo <Set> not
// found in Theme — wrap the app in fernloTheme()." when the theme is null or
// lacks it.
[[nodiscard]] const FernloColors &flColors(const FernloThemeData *theme);
[[nodiscard]] const FernloSpacing &flSpacing(const FernloThemeData *theme);
[[nodiscard]] const FernloTypography &flType(const FernloThemeData *theme);
[[nodiscard]] const FernloElevation &flElevation(const FernloThemeData *theme);
[[nodiscard]] const FernloMotion &flMotion(const FernloThemeData *theme);
[[nodiscard]] const FernloEffects &flEffects(const FernloThemeData *theme);
[[nodiscard]] const FernloDataViz &flDataViz(const FernloThemeData *theme);

} // namespace korvo::ds
