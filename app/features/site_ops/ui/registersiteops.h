#pragma once
// What start-up hands the site operations feature.

#include "core/kernel/providers.h"

#include <QCoroTask>

#include <functional>

class QQuickItem;

namespace korvo {

// The commands views' modals, with the verification set-up that the
// security feature provides.
[[nodiscard]] Override siteOpsModalsOverride(std::function<QCoro::Task<bool>(QQuickItem *context)> enrollment);

} // namespace korvo
