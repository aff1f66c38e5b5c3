#pragma once
// Start-up and shutdown of the host program: prepare the process, bind the
// runtime, set up push and notifications, read how the process was started,
// then run the main window with the engine until it closes.

#include "platform/hostplatforms.h"
#include "pushmodule.h"

#include <QString>

#include <string>
#include <vector>

namespace korvo::host {

struct HostOptions {
    QString programFolder; // the folder of the korvo executable
    std::vector<std::string> arguments;
    bool exitOnFirstFrame = false;
    QString remoteId; // the application's push identity; empty: the build's setting
};

// Answers the exit code: 0 after the window closed or a launch that only
// delivered a background push, 1 when the window or the engine could not be
// created.
[[nodiscard]] int RunHost(const HostPlatforms &platforms, HostOptions options);

[[nodiscard]] BootstrapResult BootstrapAppRuntime(AppRuntime &runtime, bool packaged);
// True when this launch only delivered a background push.
[[nodiscard]] bool HandleStartupActivation(ActivationSource &activation);

} // namespace korvo::host
