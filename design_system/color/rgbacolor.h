#pragma once

#include "design_system/palette/rgba.h"

#include <QColor>

#include <optional>

namespace korvo::ds {

// Between the plain colour value and QColor, for code that paints or hands
// colours to QML. Both directions keep all four channels exactly.
[[nodiscard]] inline QColor toQColor(Rgba color)
{
    return QColor::fromRgba(color.argb());
}

[[nodiscard]] inline std::optional<QColor> toQColor(const std::optional<Rgba> &color)
{
    return color ? std::optional<QColor>(toQColor(*color)) : std::nullopt;
}

[[nodiscard]] inline Rgba toRgba(const QColor &color)
{
    return Rgba(color.rgba());
}

} // namespace korvo::ds
