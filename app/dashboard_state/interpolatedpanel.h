#pragma once

#include "core/kernel/providers.h"
#include "data/sitedata/model/dashboard.h"

#include <QString>

namespace korvo {

// The panel with its title and description run through the dashboard's
// template variables. Watches the dashboard (slug, uid); a dashboard without
// variables (or not loaded yet) gives the panel unchanged without watching
// the variable selections.
[[nodiscard]] Panel interpolatedPanel(Ref &ref, const QString &dashboardUid, const Panel &panel, const QString &slug);

} // namespace korvo
