#include "design_system/color/fernlobrandcolor.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

std::optional<QColor> fernloBrandColor(const QString &name, const FernloColors &colors)
{
    if (name == u"green"_s)
        return colors.success;
    if (name == u"red"_s)
        return colors.critical;
    if (name == u"orange"_s || name == u"yellow"_s)
        return colors.warning;
    if (name == u"blue"_s)
        return colors.accent;
    if (name == u"dark-red"_s)
        return colors.criticalDeep;
    return std::nullopt;
}

} // namespace korvo::ds
