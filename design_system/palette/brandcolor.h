#pragma once

#include "design_system/palette/fernlopalette.h"

#include <QString>

#include <optional>

namespace korvo::ds {

// The colour roles that stand in for the dashboard service's main hues.
enum class BrandRole { success, critical, warning, accent, criticalDeep };

// The role of a dashboard colour name ("green", "red", "orange", "yellow",
// "blue", "dark-red"; exact, case-sensitive), or none.
[[nodiscard]] std::optional<BrandRole> fernloBrandRole(const QString &name);

// The member of a colour set (the plain palette or the QML-facing set, which
// name their colours alike) that stands for `role`.
template<typename ColorSet>
[[nodiscard]] const auto &brandColorOf(BrandRole role, const ColorSet &colors)
{
    switch (role) {
    case BrandRole::success:
        return colors.success;
    case BrandRole::critical:
        return colors.critical;
    case BrandRole::warning:
        return colors.warning;
    case BrandRole::accent:
        return colors.accent;
    case BrandRole::criticalDeep:
        break;
    }
    return colors.criticalDeep;
}

// The brand's semantic colour for a dashboard colour name, or none so that
// the caller falls back to its own table.
[[nodiscard]] std::optional<Rgba> fernloBrandColor(const QString &name, const FernloPalette &palette);

} // namespace korvo::ds
