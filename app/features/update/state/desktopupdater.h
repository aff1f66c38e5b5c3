#pragma once

#include <QCoroTask>

namespace korvo {

// Registers the process for a restart after an installer update. Linux
// desktops have no restart manager to register with, so there is nothing to
// do until the updater itself lands; start-up does not wait for it.
QCoro::Task<> initDesktopUpdater();

} // namespace korvo
