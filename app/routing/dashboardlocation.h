#pragma once
// The location of a dashboard, optionally focused on one of its panels.

#include <QString>

#include <optional>

namespace korvo {

// "/dashboards/d/<uid>", with "?focusPanel=<id>" for a panel.
[[nodiscard]] QString drillLocation(const QString &uid, std::optional<int> panelId = std::nullopt);

} // namespace korvo
