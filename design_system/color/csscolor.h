#pragma once

#include <QColor>
#include <QStringView>

#include <optional>

namespace korvo::ds {

// Reads a colour text of the dashboard service: "#RRGGBB" (opaque) or
// "#RRGGBBAA" (CSS order, alpha last), hex digits in either case, nothing
// around them; anything else gives none.
//
// QML reads an eight-digit "#AARRGGBB" string with alpha first, so a colour
// text from outside must never reach a QML `color` property as a string: parse
// it here and hand QML the QColor.
[[nodiscard]] std::optional<QColor> parseCssHexColor(QStringView text);

} // namespace korvo::ds
