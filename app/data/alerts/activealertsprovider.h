#pragma once
// The active site's standing alerts, as every screen sees them: unacknowledged
// first, then by severity (critical first), then newest start first.
// Invalidating the provider reloads the list.

#include "core/kernel/providers.h"
#include "data/alerts/alert.h"

#include <QList>

namespace korvo {

// Follows the active site (pending while the site list loads without one);
// no source is asked yet, so the list is empty. Tests override it.
extern const FutureProvider<QList<Alert>> activeAlertsProvider;

} // namespace korvo
