/*
 * Finds the colour set by the palette's address, not its contents, so a palette object other than
 * the light or high-contrast constant gets the dark set.
 */
#include "rendering/theme/themecolors.h"

namespace korvo {

const ds::FernloColors &themeColors(const KorvoGrafanaTheme &theme)
{
    const ds::FernloPalette *palette = &theme.palette();
    if (palette == &ds::FernloPalette::light())
        return ds::FernloColors::light();
    if (palette == &ds::FernloPalette::highContrast())
        return ds::FernloColors::highContrast();
    return ds::FernloColors::dark();
}

} // namespace korvo
