/*
 * Translates a dashboard colour name into a role and the role into a colour of the given palette;
 * a name outside the table gives none at either step.
 */
#include "design_system/palette/brandcolor.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

std::optional<BrandRole> fernloBrandRole(const QString &name)
{
    if (name == u"green"_s)
        return BrandRole::success;
    if (name == u"red"_s)
        return BrandRole::critical;
    // Two names share one role, so the original name cannot be recovered from it.
    if (name == u"orange"_s || name == u"yellow"_s)
        return BrandRole::warning;
    if (name == u"blue"_s)
        return BrandRole::accent;
    if (name == u"dark-red"_s)
        return BrandRole::criticalDeep;
    return std::nullopt;
}

std::optional<Rgba> fernloBrandColor(const QString &name, const FernloPalette &palette)
{
    const std::optional<BrandRole> role = fernloBrandRole(name);
    if (!role)
        return std::nullopt;
    return brandColorOf(*role, palette);
}

} // namespace korvo::ds
