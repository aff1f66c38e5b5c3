#pragma once
// How many of the user's devices receive push: none while that is unknown.

#include "core/kernel/providers.h"

#include <optional>

namespace korvo {

// The number of the user's devices that receive push, or none while the
// device list, this device's id or the permission is unknown. The app keeps
// no list of the user's devices yet, so it is none.
extern const Provider<std::optional<int>> receivingPushDeviceCountProvider;

} // namespace korvo
