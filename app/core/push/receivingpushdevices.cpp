/*
 * Defines the count as a constant none, so readers must handle an unknown number.
 */
#include "core/push/receivingpushdevices.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::optional<int>> receivingPushDeviceCountProvider(
    u"receivingPushDeviceCountProvider"_s, [](Ref &) { return std::optional<int>(); });

} // namespace korvo
