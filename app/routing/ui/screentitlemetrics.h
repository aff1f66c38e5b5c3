#pragma once
// The padding of a screen's title row: the back arrow's glyph lines up with
// the page gutter.

#include "design_system/tokens/fernlospacing.h"

namespace korvo {

struct ScreenTitlePadding {
    double start = 0;
    double top = 0;
    double end = 0;
    double bottom = 0;
    bool operator==(const ScreenTitlePadding &) const = default;
};

// The back button: a square of 10u with a glyph of 6u padded 2u on every
// side, centred in a tap target padded out to 48.
struct ScreenTitleLeadingSlot {
    double target = 0;
    double square = 0;
    double glyph = 0;
    double padding = 0;
    bool operator==(const ScreenTitleLeadingSlot &) const = default;
};

// The distance between the back button's edge and its glyph: (48 - 10u) / 2.
[[nodiscard]] double leadingInkInset(const ds::FernloSpacing &spacing);
[[nodiscard]] ScreenTitleLeadingSlot screenTitleLeadingSlot(const ds::FernloSpacing &spacing);
// `width` is the width the row is given (not the window's).
[[nodiscard]] ScreenTitlePadding screenTitlePadding(const ds::FernloSpacing &spacing, double width, bool withGutter,
                                                    bool hasLeading);

} // namespace korvo
