/*
 * Grades a reading in two stages: the value selects its active threshold step, then the name of
 * that step's colour selects the health level. The numbers of the steps carry no grade of their
 * own, so recolouring a step changes the health it stands for.
 */
#include "rendering/readings/readinghealth.h"

#include "grafana_compat/thresholds/thresholds.h"

namespace korvo {

HealthLevel readingHealth(const std::optional<ThresholdsConfig> &thresholds, std::optional<double> value,
                          const std::optional<PercentThresholdRange> &range)
{
    if (!thresholds || !value || thresholds->steps.isEmpty())
        return HealthLevel::unknown;
    double x = *value;
    if (range && thresholds->mode == ThresholdsMode::percentage)
        x = percentOfRange(x, *range);
    return healthLevelForColor(getActiveThreshold(thresholds->steps, x).color);
}

HealthLevel healthLevelForColor(const QString &name)
{
    const QString lower = name.toLower();
    // Red is tested first, so a name holding both "orange" and "red" is an alarm.
    if (lower.contains(QLatin1String("red")))
        return HealthLevel::alarm;
    if (lower.contains(QLatin1String("orange")) || lower.contains(QLatin1String("yellow"))
        || lower.contains(QLatin1String("amber")))
        return HealthLevel::warning;
    if (lower.contains(QLatin1String("green")))
        return HealthLevel::healthy;
    return HealthLevel::unknown;
}

} // namespace korvo
