/*
 * Computes sizes and positions for the rail, the bottom bar and the badge from the constants in
 * nav. The functions are pure, so a result depends on the arguments alone and QML can ask again
 * whenever an input changes.
 */
#include "design_system/components/navigation/navmetrics.h"

#include <algorithm>

namespace korvo::ds {

RailDensity railDensityFromQml(int value)
{
    return value == static_cast<int>(RailDensity::medium) ? RailDensity::medium : RailDensity::expanded;
}

double railWidth(RailDensity density)
{
    return density == RailDensity::expanded ? nav::kRailExpandedWidth : nav::kRailMediumWidth;
}

double railItemHeight(RailDensity density, double labelHeight)
{
    if (density == RailDensity::expanded) {
        return nav::kExpandedItemHeight;
    }
    // A label 16 high gives 24 + 4 + 16 = 44, plus 16 of padding makes 60. A label 10 high would
    // give 54 and is raised to the minimum of 56.
    const double content = nav::kIconSize + nav::kMediumIconLabelGap + std::max(0.0, labelHeight);
    return std::max(nav::kMediumItemMinHeight, content + 2 * nav::kMediumItemVerticalPadding);
}

QRectF railSelectionBar(double itemHeight, double accentBarWidth)
{
    // An item 48 high gets a bar 36 high; one below 12 gets height 0 instead of a negative one.
    const double height = std::max(0.0, itemHeight - 2 * nav::kSelectionBarInset);
    return {0, nav::kSelectionBarInset, accentBarWidth, height};
}

QRectF badgeRect(const QRectF &icon, const QSizeF &badge)
{
    // An icon at 0, 0 sized 24 with an 18 by 18 badge gives a right edge of 34, so x 16 and y -6.
    // Wider badges grow to the left.
    const double right = icon.right() + nav::kBadgeBeyondIcon;
    return {right - badge.width(), icon.top() - nav::kBadgeAboveIcon, badge.width(), badge.height()};
}

QSizeF badgeSize(const QSizeF &textSize)
{
    // A text of 6 by 12 gives 18 by 16, raised to 18 by 18; one of 20 by 14 gives 32 by 18.
    const double w = textSize.width() + 2 * (nav::kBadgePaddingX + nav::kBadgeBorder);
    const double h = textSize.height() + 2 * (nav::kBadgePaddingY + nav::kBadgeBorder);
    return {std::max(nav::kBadgeMinSide, w), std::max(nav::kBadgeMinSide, h)};
}

QRectF bottomNavItemRect(int index, int count, double width, double contentTop)
{
    // Also keeps a count of 0 from reaching the division below.
    if (count <= 0 || index < 0 || index >= count) {
        return {};
    }
    const double share = width / count;
    return {index * share, contentTop, share, nav::kBottomNavContentHeight};
}

double bottomNavHeight(double bottomInset)
{
    return nav::kBottomNavLineWidth + nav::kBottomNavContentHeight + std::max(0.0, bottomInset);
}

} // namespace korvo::ds

#include "moc_navmetrics.cpp"
