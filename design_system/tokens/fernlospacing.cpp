/*
 * Hands out the shared distance sets and blends between two of them. The standard set is the
 * header's defaults untouched, and high contrast is the same defaults with one number raised, so a
 * change to any other default reaches both. Every mode except high contrast gets the standard set.
 */
#include "design_system/tokens/fernlospacing.h"

#include "design_system/tokens/tokenlerp.h"

namespace korvo::ds {

const FernloSpacing &FernloSpacing::standard()
{
    static const FernloSpacing set;
    return set;
}

const FernloSpacing &FernloSpacing::highContrast()
{
    // The lambda runs once, on first use, and lets the set be adjusted before it becomes const.
    static const FernloSpacing set = [] {
        FernloSpacing s;
        // Up from the default 44, which makes it equal to largeTarget.
        s.minTarget = 48;
        return s;
    }();
    return set;
}

const FernloSpacing &FernloSpacing::forAppearance(AppearanceMode mode)
{
    return mode == AppearanceMode::highContrast ? highContrast() : standard();
}

FernloSpacing FernloSpacing::lerp(const FernloSpacing &o, double t) const
{
    // Every distance is listed because s starts from the defaults, not from either operand.
    // Between the two shipped sets only minTarget really moves: halfway from 44 to 48 it is 46.
    FernloSpacing s;
    s.unit = lerpDouble(unit, o.unit, t);
    s.panelPadding = lerpDouble(panelPadding, o.panelPadding, t);
    s.gap = lerpDouble(gap, o.gap, t);
    s.contentPadding = lerpDouble(contentPadding, o.contentPadding, t);
    s.sectionGap = lerpDouble(sectionGap, o.sectionGap, t);
    s.blockGap = lerpDouble(blockGap, o.blockGap, t);
    s.cardPadding = lerpDouble(cardPadding, o.cardPadding, t);
    s.cardPaddingWide = lerpDouble(cardPaddingWide, o.cardPaddingWide, t);
    s.gutterCompact = lerpDouble(gutterCompact, o.gutterCompact, t);
    s.gutterMedium = lerpDouble(gutterMedium, o.gutterMedium, t);
    s.gutterLarge = lerpDouble(gutterLarge, o.gutterLarge, t);
    s.listMaxWidth = lerpDouble(listMaxWidth, o.listMaxWidth, t);
    s.overviewMaxWidth = lerpDouble(overviewMaxWidth, o.overviewMaxWidth, t);
    s.dashboardMaxWidth = lerpDouble(dashboardMaxWidth, o.dashboardMaxWidth, t);
    s.titleBarHeight = lerpDouble(titleBarHeight, o.titleBarHeight, t);
    s.gridGap = lerpDouble(gridGap, o.gridGap, t);
    s.titleBarCompactHeight = lerpDouble(titleBarCompactHeight, o.titleBarCompactHeight, t);
    s.minTarget = lerpDouble(minTarget, o.minTarget, t);
    s.largeTarget = lerpDouble(largeTarget, o.largeTarget, t);
    s.navPaneWidth = lerpDouble(navPaneWidth, o.navPaneWidth, t);
    s.detailMinWidth = lerpDouble(detailMinWidth, o.detailMinWidth, t);
    s.detailMaxWidth = lerpDouble(detailMaxWidth, o.detailMaxWidth, t);
    s.readableMaxWidth = lerpDouble(readableMaxWidth, o.readableMaxWidth, t);
    s.wideMaxWidth = lerpDouble(wideMaxWidth, o.wideMaxWidth, t);
    s.identitySize = lerpDouble(identitySize, o.identitySize, t);
    return s;
}

} // namespace korvo::ds

#include "moc_fernlospacing.cpp"
