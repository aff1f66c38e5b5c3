/*
 * Publishes the result of describeThisDevice, run with its default loader, timeout and timers, as
 * a provider.
 */
#include "core/device/deviceproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const FutureProvider<DeviceDescriptor> deviceDescriptorProvider(
    u"deviceDescriptorProvider"_s, [](Ref) -> QCoro::Task<DeviceDescriptor> { co_return co_await describeThisDevice(); });

} // namespace korvo
