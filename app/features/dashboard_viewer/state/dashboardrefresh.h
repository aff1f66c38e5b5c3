#pragma once
// Pull-to-refresh of an open dashboard: the relative window moves to now,
// both consolidated queries and every panel load that some view holds run
// again, and the task completes once those loads have settled. Failed loads
// are left to the panels that show them; the definition is not reloaded.

#include "core/kernel/container.h"
#include "data/sitedata/model/dashboard.h"

#include <QCoroTask>

namespace korvo {

QCoro::Task<> refreshDashboard(ProviderContainer *container, QString slug, Dashboard dashboard);

} // namespace korvo
