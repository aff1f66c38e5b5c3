/*
 * Finds a colour in two steps, name to role and role to colour, so an unknown name ends before the
 * colour set is read.
 */
#include "design_system/color/fernlobrandcolor.h"

#include "design_system/palette/brandcolor.h"

namespace korvo::ds {

std::optional<QColor> fernloBrandColor(const QString &name, const FernloColors &colors)
{
    const std::optional<BrandRole> role = fernloBrandRole(name);
    if (!role)
        return std::nullopt;
    return brandColorOf(*role, colors);
}

} // namespace korvo::ds
