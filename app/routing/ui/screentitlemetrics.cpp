/*
 * Works out the title row's paddings and the back button's measures from the spacing unit, the
 * gutter and the row's width.
 */
#include "routing/ui/screentitlemetrics.h"

#include "design_system/theme/korvoformfactor.h"

#include <algorithm>

namespace korvo {

double leadingInkInset(const ds::FernloSpacing &spacing)
{
    // With a unit of 4 the square is 40, which leaves (48 - 40) / 2 = 4 on each side.
    return (48 - 10 * spacing.unit) / 2;
}

ScreenTitleLeadingSlot screenTitleLeadingSlot(const ds::FernloSpacing &spacing)
{
    const double square = 10 * spacing.unit;
    return {square + 2 * leadingInkInset(spacing), square, 6 * spacing.unit, 2 * spacing.unit};
}

ScreenTitlePadding screenTitlePadding(const ds::FernloSpacing &spacing, double width, bool withGutter,
                                      bool hasLeading)
{
    double gutter = 0;
    if (withGutter) {
        switch (ds::formFactorFor(width)) {
        case ds::KorvoFormFactor::large:
            gutter = spacing.gutterLarge;
            break;
        case ds::KorvoFormFactor::medium:
            gutter = spacing.gutterMedium;
            break;
        case ds::KorvoFormFactor::compact:
            gutter = spacing.gutterCompact;
            break;
        }
    }
    // Capped at the gutter so that the start padding cannot go below zero: a gutter of 16 and an
    // inset of 4 start at 12, while no gutter starts at 0.
    const double inkInset = hasLeading ? std::min(gutter, leadingInkInset(spacing)) : 0;
    return {gutter - inkInset, 4 * spacing.unit, gutter, 2 * spacing.unit};
}

} // namespace korvo
