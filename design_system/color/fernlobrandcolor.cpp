#include "design_system/color/fernlobrandcolor.h"

#include "design_system/palette/brandcolor.h"

namespace korvo::ds {

std::optional<QColor> fernloBrandColor(const QString &name, const FernloColors &colors)
{
    const std::optional<BrandRole> role = fernloBrandRole(name);
    if (!role)
        return std::nullopt;
    switch (*role) {
    case BrandRole::success:
        return colors.success;
    case BrandRole::critical:
        return colors.critical;
    case BrandRole::warning:
        return colors.warning;
    case BrandRole::accent:
        return colors.accent;
    case BrandRole::criticalDeep:
        return colors.criticalDeep;
    }
    return std::nullopt;
}

} // namespace korvo::ds
