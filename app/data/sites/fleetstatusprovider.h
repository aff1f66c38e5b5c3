#pragma once
// The fleet status as the app holds it.

#include "core/kernel/providers.h"
#include "data/sites/fleetstatussource.h"

namespace korvo {

// The source's fleet status, kept for the run. It loads again (keeping the
// earlier value meanwhile) when the source changes, at sign-in, sign-out and
// each start, change or end of view-as, and when refreshFleetStatus asks;
// signed out it is an empty map without a request.
extern const FutureProvider<FleetStatus> fleetStatusProvider;

// Loads the fleet status again; readers keep the current value until it lands.
void refreshFleetStatus(ProviderContainer &container);

} // namespace korvo
