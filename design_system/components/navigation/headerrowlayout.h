#pragma once

#include <QRectF>

#include <array>
#include <optional>

namespace korvo::ds {

// The header's five slots, in paint order (hit testing runs the other way).
enum class HeaderSlot { lockup, divider, client, trailing, status };
inline constexpr int kHeaderSlotCount = 5;

// What the row knows of one child: the width and height it would take
// unconstrained and the narrowest it can become.
struct HeaderChildSize
{
    double width = 0;
    double height = 0;
    double minWidth = 0;
};

using HeaderChildren = std::array<std::optional<HeaderChildSize>, kHeaderSlotCount>;

struct HeaderRowInput
{
    double width = 0;
    double height = 0;
    double gap = 8;
    double statusGap = 16;
    HeaderChildren children;
};

// One rectangle per slot; absent children get an empty rectangle.
using HeaderRowGeometry = std::array<QRectF, kHeaderSlotCount>;

// Shares the row's width: trailing controls keep their natural width, the
// site block gives up width first, and the status keeps its minimum for as
// long as the site block has width to give. Each child is measured once.
[[nodiscard]] HeaderRowGeometry layoutHeaderRow(const HeaderRowInput &input);

// Intrinsic widths: the children's minimum (or natural) widths plus the gaps
// that the present slots need.
[[nodiscard]] double headerRowMinIntrinsicWidth(const HeaderChildren &children, double gap, double statusGap);
[[nodiscard]] double headerRowMaxIntrinsicWidth(const HeaderChildren &children, double gap, double statusGap);
// The tallest present child (0 without children).
[[nodiscard]] double headerRowIntrinsicHeight(const HeaderChildren &children);

// The brand shrinks to the mark in compact windows and below 960 of row width.
[[nodiscard]] bool headerMarkOnly(bool compact, double availableWidth);
// 56 compact, 64 otherwise (bottom line included), plus the top inset.
[[nodiscard]] double headerHeight(bool compact, double topInset = 0);

} // namespace korvo::ds
