#pragma once

#include "design_system/palette/rgba.h"
#include "design_system/tokens/appearancemode.h"

#include <optional>

namespace korvo::ds {

// The colour values of one appearance as plain values, the one source of the
// design system's colour roles (FernloColors, the QML-facing set, is built
// from it). The three shipped palettes are constants handed out by
// reference, so the same mode always gives the same object. `highlight` and
// `accentTint` may hold no colour.
struct FernloPalette
{
    Rgba brand;
    Rgba accent;
    Rgba lumo;
    Rgba lumoCore;
    Rgba info;
    Rgba success;
    Rgba successFill;
    Rgba warning;
    Rgba warningText;
    Rgba critical;
    Rgba criticalText;
    Rgba criticalDeep;
    Rgba backgroundDeep;
    Rgba background;
    Rgba surface;
    Rgba surfaceNested;
    Rgba surfaceRaised;
    Rgba border;
    Rgba borderSubtle;
    std::optional<Rgba> highlight;
    Rgba textPrimary;
    Rgba textSecondary;
    Rgba textMuted;
    Rgba criticalTint;
    std::optional<Rgba> accentTint;
    Rgba stale;
    Rgba neutral;
    Rgba neutralFill;
    Rgba neutralFillStrong;
    Rgba neutralInk;
    Rgba statusFillStrong;
    Rgba statusFill;
    Rgba onColor;
    Rgba onColorDark;

    // system and dark give the dark palette.
    [[nodiscard]] static const FernloPalette &forAppearance(AppearanceMode mode);
    [[nodiscard]] static const FernloPalette &dark();
    [[nodiscard]] static const FernloPalette &light();
    [[nodiscard]] static const FernloPalette &highContrast();

    friend bool operator==(const FernloPalette &, const FernloPalette &) = default;
};

} // namespace korvo::ds
