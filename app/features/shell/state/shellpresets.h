#pragma once
// The time windows the shell header offers, and how the header picks its
// time-range control and the preset that matches the current window.

#include "design_system/components/buttons/timerangecontrol.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// In order: 1h, 6h, 24h, 7d, 30d, 3mo, 6mo, 9mo, 1y.
[[nodiscard]] const QList<ds::TimeRangePreset> &shellPresets();

// The key of the first preset whose length in whole milliseconds equals the
// window's; nothing when none does.
[[nodiscard]] std::optional<QString> activePresetId(const QDateTime &from, const QDateTime &to);
[[nodiscard]] std::optional<ds::TimeRangePreset> shellPreset(const QString &key);

// Compact below 760 logical pixels or at the compact form factor; otherwise
// medium or expanded by form factor.
[[nodiscard]] ds::TimeRangeControlVariant shellTimeRangeVariant(double windowWidth);

} // namespace korvo
