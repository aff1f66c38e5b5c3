#pragma once

// The scale of a horizontal strip of threshold bands: the range it spans and
// the band that holds a value. Pure; band colours are ignored.

#include "design_system/components/instruments/instrumentscale.h"

#include <QList>

#include <optional>

namespace korvo::ds {

// A scale range; max is always above min.
struct BandDomain {
    double min = 0.0;
    double max = 1.0;

    friend bool operator==(const BandDomain &, const BandDomain &) = default;
};

// The range holding every finite band end, every finite mark and the value
// (when finite), widened by 5% of its span on each side, or by 1 when all
// those are one number; (0, 1) when none is finite. Open (infinite) band
// ends never stretch it.
[[nodiscard]] BandDomain bandDomainOf(const QList<GaugeBand> &bands, const QList<double> &marks, double value);

// The first band, in list order, with from <= value < to; a band whose `to`
// is the highest of the list also holds value == to. None for a value that
// is NaN or infinite, or that no band holds.
[[nodiscard]] std::optional<int> activeBandIndexOf(const QList<GaugeBand> &bands, double value);

} // namespace korvo::ds
