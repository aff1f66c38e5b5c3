#pragma once
// Start-up and shutdown of the host program: prepare the process, bind the
// runtime, set up push and notifications, read how the process was started,
// then run the main window with the engine until it closes.
//
// Before all of these, the deep-link step takes the launch's link and, when
// an instance socket is given, checks for a running instance: a launch that
// hands its link (or its wish to see the window) to that instance ends there,
// having registered nothing. The other steps keep their order.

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
    QString instanceSocket; // the single-instance socket; empty: no check, every launch runs
    bool chooseRenderer = false; // choose the scene graph before the window (the program; not tests)
    // After the window closed and the registrations are undone, end the
    // process at once instead of tearing down the scene, the engine and Qt
    // (the program; not tests). The application finishes its writes as the
    // event loop ends.
    bool quickExit = false;
    // Where the application stages code-push patches; empty: only the
    // installed module is run (tests).
    QString codePushBase;
};

// Answers the exit code (or, with quickExit, ends the process with it after
// the window closed): 0 after the window closed, a launch that only
// delivered a background push or one handed to the running instance, 1 when
// the window or the engine could not be created or the running instance did
// not answer.
[[nodiscard]] int RunHost(const HostPlatforms &platforms, HostOptions options);

[[nodiscard]] BootstrapResult BootstrapAppRuntime(AppRuntime &runtime, bool packaged);
// True when this launch only delivered a background push.
[[nodiscard]] bool HandleStartupActivation(ActivationSource &activation);

} // namespace korvo::host
