#pragma once
// Opens a link in the external browser. The sign-in screen's legal links and
// the settings' link rows use it; tests replace it.

#include "core/kernel/providers.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>

namespace korvo {

// Opens the address outside the app; yields whether it opened.
using LinkLauncher = std::function<QCoro::Task<bool>(QUrl)>;

// The desktop's URL handler.
[[nodiscard]] LinkLauncher desktopLinkLauncher();

inline const Provider<LinkLauncher> settingsLinkLauncherProvider(QStringLiteral("settingsLinkLauncherProvider"),
                                                                 [](Ref &) { return desktopLinkLauncher(); },
                                                                 KeepAlive);

} // namespace korvo
