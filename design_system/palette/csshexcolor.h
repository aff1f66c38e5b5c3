#pragma once

#include "design_system/palette/rgba.h"

#include <QStringView>

#include <optional>

namespace korvo::ds {

// Reads a colour text of the dashboard service: "#RRGGBB" (opaque) or
// "#RRGGBBAA" (CSS order, alpha last), hex digits in either case, nothing
// around them; anything else gives none.
[[nodiscard]] std::optional<Rgba> parseCssHexRgba(QStringView text);

} // namespace korvo::ds
