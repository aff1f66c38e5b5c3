#pragma once
// Bringing a card into view: the nearest scrollable (a Flickable) above it
// scrolls so the card's top meets the viewport's top, as far as the content
// allows, in 300 ms on an ease-in-out curve (at once while animations are
// disabled).

#include <QEasingCurve>

class QQuickItem;

namespace korvo::teamui {

inline constexpr int kScrollIntoViewMs = 300;

// The content position that puts `itemTop` (in content coordinates) at the
// top, clamped to the content.
[[nodiscard]] double scrollTargetFor(double itemTop, double originY, double contentHeight, double viewHeight);
[[nodiscard]] QEasingCurve scrollIntoViewCurve();

// Nothing without an item or a scrollable above it. Returns whether a
// scrollable was found.
bool scrollIntoView(QQuickItem *item);

} // namespace korvo::teamui
