#pragma once

#include "core/device/devicedescriptor.h"
#include "core/kernel/providers.h"

namespace korvo {

// This computer's descriptor, described once per provider lifetime; the empty
// descriptor when the platform did not answer within 3 s.
extern const FutureProvider<DeviceDescriptor> deviceDescriptorProvider;

} // namespace korvo
