#pragma once
// The strict colour-text rule of the table's cells.

#include <QColor>
#include <QString>

#include <optional>

namespace korvo {

// A colour text of a cell, trimmed first:
// - "#" with 3 hex digits (each doubled), 6 (opaque) or 8 (#RRGGBBAA, alpha
//   last, as everywhere in this app);
// - a text starting with "rgb": "(" then ")" after it, at least three
//   comma-separated integer channels and an optional fourth real alpha
//   (0..1; 1 when it does not read as a number). Channels are clamped to
//   0..255, never wrapped, so rgb(300,0,0) stays red.
// Anything else, an empty text or a channel that is not an integer gives none.
[[nodiscard]] std::optional<QColor> parseGrafanaColor(const QString &text);

} // namespace korvo
