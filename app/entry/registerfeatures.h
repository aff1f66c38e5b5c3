#pragma once
// The one place where start-up lets each feature add what it brings: its
// screens to the router's screen registry and its sections to the settings
// registry. Runs before any view is built.

namespace korvo {

void registerFeatures();

} // namespace korvo
