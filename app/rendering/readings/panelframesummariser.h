#pragma once

// The frame summary that panel traces carry for field reports, with the
// values written in the panel's unit and decimals and the last value graded
// against the panel's thresholds.

#include "core/kernel/providers.h"
#include "data/sitedata/trace/paneltrace.h"

namespace korvo {

// countPanelFrames' counts and values, plus: unit, decimals and thresholds
// taken setting by setting from the primary field's configuration, else the
// panel defaults; last, min and max formatted by the unit's formatter with
// those decimals (prefix, text and suffix joined); the threshold state from
// readingHealth of the last value (healthy, warning, alarm give ok, warning,
// critical; unknown gives none).
[[nodiscard]] PanelFrameSummary summarisePanelFrames(const QList<DataFrame> &frames, const Panel &panel);

// Start-up's override of the data layer's counting summariser.
[[nodiscard]] Override panelFrameSummariserOverride();

} // namespace korvo
