/*
 * Maps the exact, case-sensitive texts "critical" and "breaches" to a landing; "Critical" gives
 * none.
 */
#include "features/alerts/state/alertslanding.h"

namespace korvo {

std::optional<AlertsLanding> AlertsLanding::tryParse(QStringView text)
{
    if (text == u"critical")
        return AlertsLanding::critical;
    if (text == u"breaches")
        return AlertsLanding::breaches;
    return std::nullopt;
}

} // namespace korvo
