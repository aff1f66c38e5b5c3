#pragma once
// What the field report gives the app shell (data/shellfeeds): the route
// trail that follows the router, the outbox sync and the report boundary's
// key. Start-up installs them; tests that show the shell too.

#include "core/kernel/providers.h"

#include <vector>

namespace korvo {

[[nodiscard]] std::vector<Override> fieldReportShellFeeds();

} // namespace korvo
