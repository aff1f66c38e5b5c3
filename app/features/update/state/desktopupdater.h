#pragma once
// The installer updater's entry points for start-up and the app's one
// process-wide updater, reached through its provider.

#include "features/update/data/desktopupdater.h"

#include "core/kernel/provider.h"

#include <QCoroTask>

#include <memory>

namespace korvo {

// Registers the process for a restart after an installer update: records the
// command line that started it, which the updater runs again once the
// installer has finished and this process has ended. Start-up does not wait
// for it; a failure is logged only.
QCoro::Task<> initDesktopUpdater();

// The app's one updater, kept for the container's life. None unless start-up
// overrides it (desktopUpdaterOverride()), so nothing else ever reaches the
// update host; tests override it with their own.
extern const Provider<std::shared_ptr<DesktopUpdater>> desktopUpdaterProvider;
// The updater with this build's settings, the Linux installer and the
// container's timers.
[[nodiscard]] Override desktopUpdaterOverride();

} // namespace korvo
