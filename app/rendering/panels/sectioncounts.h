#pragma once

namespace korvo {

// The tallies of one dashboard section; the all-zero value stands for a row
// drawn outside a dashboard summary.
struct SectionCounts {
    int alarm = 0;
    int warning = 0;
    int stale = 0;
    int noData = 0;
    int noLimits = 0;
    int readings = 0;
    int all = 0;

    friend bool operator==(const SectionCounts &, const SectionCounts &) = default;
};

} // namespace korvo
