#pragma once

// Tidy value-axis scales for charts: about four intervals of 1, 2 or 5 times a
// power of ten, ends on multiples of the step. Pure functions.

#include <optional>
#include <span>

namespace korvo {

struct NiceScale {
    double max;
    double min;
    double step;

    friend bool operator==(const NiceScale &, const NiceScale &) = default;
};

// The scale over the finite `values`, widened to the configured bounds (both
// ignored when max <= min); nothing when a side has neither a value nor a bound.
[[nodiscard]] std::optional<NiceScale> niceScale(std::span<const double> values, std::optional<double> min = {},
                                                 std::optional<double> max = {});

// The 1, 2, 5 or 10 times a power of ten near x; 1 for x <= 0 and non-finite x.
[[nodiscard]] double niceNum(double x);

// Decimals (0..6) the labels of a scale with this step need.
[[nodiscard]] int decimalsForInterval(double step);

} // namespace korvo
