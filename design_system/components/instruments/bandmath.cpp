/*
 * Folds bands, marks and a value into one padded range, and finds the band a value lies in with
 * two passes over the list.
 */
#include "design_system/components/instruments/bandmath.h"

#include <cmath>
#include <limits>

namespace korvo::ds {

BandDomain bandDomainOf(const QList<GaugeBand> &bands, const QList<double> &marks, double value)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    const auto fold = [&](double v) {
        if (!std::isfinite(v))
            return;
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (double mark : marks)
        fold(mark);
    for (const GaugeBand &band : bands) {
        fold(band.from);
        fold(band.to);
    }
    fold(value);
    // The limits are still inverted when fold() accepted nothing.
    if (high < low)
        return {0.0, 1.0};
    const double span = high - low;
    // Folded numbers 0 and 100 give -5 to 105; a lone 20 gives 19 to 21.
    const double margin = span != 0.0 ? span * 0.05 : 1.0;
    return {low - margin, high + margin};
}

std::optional<int> activeBandIndexOf(const QList<GaugeBand> &bands, double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    double top = -std::numeric_limits<double>::infinity();
    for (const GaugeBand &band : bands) {
        if (band.to > top) // false for NaN
            top = band.to;
    }
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const GaugeBand &band = bands[i];
        // With bands 0 to 50 and 50 to 100, the value 50 falls in the second, and 100 stays there
        // because that band's end equals top.
        if (band.from <= value && (value < band.to || (band.to >= top && value <= band.to)))
            return int(i);
    }
    return std::nullopt;
}

} // namespace korvo::ds
