#pragma once

// The pieces of an instrument's scale: coloured bands with their safety
// meaning, and the labelled values printed under them.

#include "design_system/components/instruments/instrumentenums.h"

#include <QColor>
#include <QHashFunctions>
#include <QString>

namespace korvo::ds {

// A coloured value range; either end may be infinite for an open band.
// Colours compare as 32-bit ARGB.
struct GaugeBand {
    double from = 0.0;
    double to = 0.0;
    QColor color;

    friend bool operator==(const GaugeBand &a, const GaugeBand &b)
    {
        return a.from == b.from && a.to == b.to && a.color.rgba() == b.color.rgba();
    }
};

[[nodiscard]] size_t qHash(const GaugeBand &band, size_t seed = 0) noexcept;

// One band of an instrument scale and what it means.
struct InstrumentSegment {
    GaugeBand band;
    InstrumentFamily family = InstrumentFamily::neutral;

    // "InstrumentSegment([0, 50) InstrumentFamily.neutral)"
    [[nodiscard]] QString toString() const;
    friend bool operator==(const InstrumentSegment &, const InstrumentSegment &) = default;
};

[[nodiscard]] size_t qHash(const InstrumentSegment &segment, size_t seed = 0) noexcept;

// A value printed under the band, at its place on the scale.
struct InstrumentMarkLabel {
    double value = 0.0;
    QString text;

    friend bool operator==(const InstrumentMarkLabel &, const InstrumentMarkLabel &) = default;
};

[[nodiscard]] size_t qHash(const InstrumentMarkLabel &label, size_t seed = 0) noexcept;

// A number as the debug texts print it: the shortest text that reads back,
// "NaN", "Infinity" or "-Infinity".
[[nodiscard]] QString instrumentNumberText(double value);

} // namespace korvo::ds
