#pragma once

#include <QColor>

#include <optional>

namespace korvo::ds {

// Blending helpers shared by the token sets' lerp.

[[nodiscard]] inline double lerpDouble(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Each ARGB channel linear in t, rounded to the nearest step.
[[nodiscard]] QColor lerpColor(const QColor &a, const QColor &b, double t);

// A missing side fades from or to transparent: the present colour keeps its
// RGB and has its alpha scaled; both missing stays missing.
[[nodiscard]] std::optional<QColor> lerpColor(const std::optional<QColor> &a, const std::optional<QColor> &b,
                                              double t);

} // namespace korvo::ds
