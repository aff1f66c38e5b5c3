#pragma once
// The set of platform layers that start-up hands to the host's modules.

#include "platform/notificationplatform.h"
#include "platform/processplatform.h"
#include "platform/pushplatform.h"

namespace korvo::host {

struct HostPlatforms {
    ConsoleSetup &console;
    ComApartment &apartment;
    AppRuntime &runtime;
    PackageIdentity &identity;
    Elevation &elevation;
    ActivationSource &activation;
    TitleBarTheme &titleBar;
    PushPlatform &push;
    NotificationPlatform &notifications;
    PoolTimer &timer;
};

} // namespace korvo::host
