#pragma once
// The active site's standing alerts, as every screen sees them. Invalidating
// the provider reloads the list.

#include "core/kernel/providers.h"
#include "features/alerts/state/alert.h"

#include <QList>

namespace korvo {

// Follows the active site (pending while the site list loads without one);
// no source is asked yet, so the list is empty.
extern const FutureProvider<QList<Alert>> activeAlertsProvider;

} // namespace korvo
