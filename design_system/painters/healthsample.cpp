/*
 * Turns a health level into a number for comparing severity; a value outside the enum ranks 0,
 * like unknown.
 */
#include "design_system/painters/healthsample.h"

namespace korvo::ds {

int healthRank(HealthSampleLevel level)
{
    switch (level) {
    case HealthSampleLevel::alarm:
        return 2;
    case HealthSampleLevel::warning:
        return 1;
    case HealthSampleLevel::healthy:
    case HealthSampleLevel::unknown:
        return 0;
    }
    return 0;
}

} // namespace korvo::ds

#include "moc_healthsample.cpp"
