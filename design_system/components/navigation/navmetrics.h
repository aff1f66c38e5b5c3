#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// How much room the side rail takes: labels beside the icons (large windows)
// or under them (medium windows). QML reaches the values through the enum's
// name, like the form factors: RailDensity.RailDensity.medium.
namespace RailDensityNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(RailDensity)
enum class RailDensity { expanded, medium };
Q_ENUM_NS(RailDensity)
} // namespace RailDensityNs

using RailDensity = RailDensityNs::RailDensity;

// A density handed over from QML as its integer value; others count as expanded.
[[nodiscard]] RailDensity railDensityFromQml(int value);

// Fixed measures of the navigation components, in logical pixels.
namespace nav {
inline constexpr double kRailExpandedWidth = 220;
inline constexpr double kRailMediumWidth = 88;
inline constexpr double kRailTopGap = 8;
inline constexpr double kIconSize = 24;
inline constexpr double kExpandedItemHeight = 48;
inline constexpr double kMediumItemMinHeight = 56;
inline constexpr double kMediumItemVerticalPadding = 8;
inline constexpr double kMediumIconLabelGap = 4;
inline constexpr double kSelectionBarInset = 6;
inline constexpr double kBottomNavContentHeight = 63;
inline constexpr double kBottomNavLineWidth = 1;
inline constexpr double kBadgeAboveIcon = 6;
inline constexpr double kBadgeBeyondIcon = 10;
inline constexpr double kBadgeMinSide = 18;
inline constexpr double kBadgePaddingX = 5;
inline constexpr double kBadgePaddingY = 1;
inline constexpr double kBadgeBorder = 1;
} // namespace nav

[[nodiscard]] double railWidth(RailDensity density);
// Height of one rail destination; `labelHeight` is the height of the
// density's label line (only `medium` stacks it under the icon).
[[nodiscard]] double railItemHeight(RailDensity density, double labelHeight);
// The selection bar along the destination's left edge.
[[nodiscard]] QRectF railSelectionBar(double itemHeight, double accentBarWidth);
// Where the badge sits over an icon at `icon`: top 6 above it, right edge 10
// beyond it; not clipped by the icon.
[[nodiscard]] QRectF badgeRect(const QRectF &icon, const QSizeF &badge);
// The badge's size around a text of `textSize`.
[[nodiscard]] QSizeF badgeSize(const QSizeF &textSize);
// Destination `index` of `count` across a bottom bar `width` wide: equal shares.
[[nodiscard]] QRectF bottomNavItemRect(int index, int count, double width, double contentTop);
// The bar's whole height: the line, the content and the bottom safe-area inset.
[[nodiscard]] double bottomNavHeight(double bottomInset);

} // namespace korvo::ds
