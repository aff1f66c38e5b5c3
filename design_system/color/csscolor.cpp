/*
 * Leaves the parsing to parseCssHexRgba and converts its result to QColor, an empty result staying
 * empty.
 */
#include "design_system/color/csscolor.h"

#include "design_system/color/rgbacolor.h"
#include "design_system/palette/csshexcolor.h"

namespace korvo::ds {

std::optional<QColor> parseCssHexColor(QStringView text)
{
    return toQColor(parseCssHexRgba(text));
}

} // namespace korvo::ds
