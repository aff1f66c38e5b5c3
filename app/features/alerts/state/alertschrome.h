#pragma once
// The texts of the alert list's chrome: the new-critical chip, the arrival
// banner, the zone header and the notes.

#include "data/alerts/alert.h"

#include <QString>
#include <QTimeZone>

#include <optional>

namespace korvo::alertschrome {

// "1 new critical", "3 new criticals".
[[nodiscard]] QString newCriticalText(int count);
// "1 new critical alert — show at top", "3 new critical alerts — show at top".
[[nodiscard]] QString newCriticalLabel(int count);
// "Opened from alert", or "Opened from alert · <alertname> · <start clock>".
[[nodiscard]] QString arrivalText(const std::optional<Alert> &alert,
                                  const QTimeZone &zone = QTimeZone::systemTimeZone());
[[nodiscard]] QString zoneTitle();
// "Everything else standing" under a focus card, else "Everything standing".
[[nodiscard]] QString zoneCaption(bool focusAbove);
[[nodiscard]] QString nothingElse();
// Under the zone header while the on-call service cannot be read.
[[nodiscard]] QString onCallUnknown();
[[nodiscard]] QString breachExplainer();
[[nodiscard]] QString filteredEmpty();
[[nodiscard]] QString dismiss();

} // namespace korvo::alertschrome
