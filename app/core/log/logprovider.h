#pragma once
// The in-app log as a provider. Start-up overrides it with the log it built,
// so the error reporter and every reader share one log.

#include "core/kernel/providers.h"
#include "core/log/applog.h"

namespace korvo {

// The default: a fresh log whose error tracking has no endpoint (drops events).
[[nodiscard]] std::shared_ptr<AppLog> buildUntrackedAppLog();

inline const Provider<std::shared_ptr<AppLog>> logProvider(QStringLiteral("logProvider"),
                                                           [](Ref &) { return buildUntrackedAppLog(); }, KeepAlive);

} // namespace korvo
