/*
 * Works out a value axis with round steps from data and optional bounds. niceScale finds the
 * range, asks niceNum for a step near a quarter of it and rounds each end without a bound outwards
 * to a multiple of that step.
 */
#include "rendering/scale/nicescale.h"

#include "grafana_compat/formats/jsnumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {

std::optional<NiceScale> niceScale(std::span<const double> values, std::optional<double> min,
                                   std::optional<double> max)
{
    // Written as a negation so that a NaN bound also drops the pair.
    if (min && max && !(*max > *min)) {
        min.reset();
        max.reset();
    }
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const double value : values) {
        if (!std::isfinite(value))
            continue;
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    if (min)
        lo = std::min(lo, *min);
    if (max)
        hi = std::max(hi, *max);
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return std::nullopt;
    // A flat line needs some height: all values at 5 give 4.5 to 5.5, all at 0 give -1 to 1.
    if (lo == hi) {
        const double pad = std::fabs(lo) >= 1 ? 0.1 * std::fabs(lo) : 1.0;
        lo -= pad;
        hi += pad;
    }
    // For 0 to 87 the quarter is 21.75, the step 20 and the ends 0 and 100.
    const double step = niceNum((hi - lo) / 4);
    const double lower = min ? *min : std::floor(lo / step) * step;
    const double upper = max ? *max : std::ceil(hi / step) * step;
    // Reached, for example, when a lone minimum lies above all the data.
    if (!(lower < upper))
        return std::nullopt;
    return NiceScale{upper, lower, step};
}

double niceNum(double x)
{
    if (!(x > 0) || std::isinf(x))
        return 1.0;
    const double exponent = std::floor(jsLog10(x));
    const double fraction = x / std::pow(10.0, exponent);
    double nice = 10.0;
    if (fraction < 1.5)
        nice = 1.0;
    else if (fraction < 3)
        nice = 2.0;
    else if (fraction < 7)
        nice = 5.0;
    return nice * std::pow(10.0, exponent);
}

int decimalsForInterval(double step)
{
    if (!std::isfinite(step) || step <= 0 || step >= 1)
        return 0;
    // A step of 0.05 has a logarithm near -1.3, which gives 2 decimals.
    const double decimals = std::ceil(-jsLog10(step));
    return static_cast<int>(std::clamp(decimals, 0.0, 6.0));
}

} // namespace korvo
