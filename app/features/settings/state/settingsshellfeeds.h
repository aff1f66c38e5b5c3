#pragma once
// What the settings feature gives the app shell (data/shellfeeds): the
// reduce-motion preference, the wall-mount wake lock, the what's-new offer
// after a sign-in and the view-as transitions. Start-up installs them; tests
// that show the shell too.

#include "core/kernel/providers.h"

#include <vector>

namespace korvo {

[[nodiscard]] std::vector<Override> settingsShellFeeds();

} // namespace korvo
