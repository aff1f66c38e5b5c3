#pragma once

// The health grade of one reading against its field's thresholds, named after
// the colour of the threshold step it stands in.

#include "data/sitedata/model/fieldconfig.h"
#include "grafana_compat/thresholds/thresholds.h"

#include <QString>

#include <optional>

namespace korvo {

// In declaration order; ranked alarm above warning above healthy above unknown.
enum class HealthLevel { healthy, warning, alarm, unknown };

// The grade of the colour of the step `value` stands in. Percentage steps
// are placed on `range` (percentThresholdRange) when one is given; without
// one they compare with the raw value. Unknown without thresholds, without
// steps or without a value.
[[nodiscard]] HealthLevel readingHealth(const std::optional<ThresholdsConfig> &thresholds,
                                        std::optional<double> value,
                                        const std::optional<PercentThresholdRange> &range = std::nullopt);

// By containment in the lower-cased name, first hit wins: "red" alarm;
// "orange", "yellow", "amber" warning; "green" healthy; anything else (hex and
// rgb() texts too) unknown.
[[nodiscard]] HealthLevel healthLevelForColor(const QString &name);

} // namespace korvo
