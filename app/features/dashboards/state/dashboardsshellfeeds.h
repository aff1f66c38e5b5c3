#pragma once
// What the dashboards feature gives the app shell (data/shellfeeds): whether
// the sites can be switched and whether the active site's team can be
// managed. Start-up installs them; tests that show the shell too.

#include "core/kernel/providers.h"

#include <vector>

namespace korvo {

[[nodiscard]] std::vector<Override> dashboardsShellFeeds();

} // namespace korvo
