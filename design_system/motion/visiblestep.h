#pragma once
// Looping fades move in steps one can see: an opacity step of 1/64 changes a
// colour by at most four levels a channel, so finer steps only cost repaints.
// A loop repaints when its stepped value changes, not on every frame.

#include <algorithm>
#include <cmath>

namespace korvo::ds {

inline constexpr double kVisibleOpacityStep = 1.0 / 64;

// `opacity` of a fade between `low` and 1 on the nearest of equal steps of at
// most kVisibleOpacityStep, so both ends stay exact.
[[nodiscard]] inline double onVisibleStep(double opacity, double low)
{
    const double range = 1.0 - low;
    if (range <= 0) {
        return 1.0;
    }
    const double steps = std::ceil(range / kVisibleOpacityStep - 1e-9);
    const double stepped = low + std::round((opacity - low) / range * steps) * range / steps;
    return std::min(1.0, std::max(low, stepped));
}

} // namespace korvo::ds
