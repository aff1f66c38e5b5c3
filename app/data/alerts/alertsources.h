#pragma once
// The alert source that start-up supplies: the active site's alerts (Grafana
// Alerting and GoAlert, grafanagoalertsource.h). The backend's alert history
// and the user's mutes are in alerthistory.h and alertmutes.h.

#include "core/kernel/providers.h"
#include "data/alerts/grafanagoalertsource.h"

#include <memory>

namespace korvo {

class HttpClient;

} // namespace korvo
