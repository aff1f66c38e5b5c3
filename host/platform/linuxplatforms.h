#pragma once
// Owns the Linux platform layers of one run of the host. Made after the
// QCoreApplication: the notification layer connects to the session bus.

#include "platform/hostplatforms.h"
#include "platform/linuxnotifications.h"
#include "platform/linuxprocess.h"
#include "platform/linuxpush.h"

namespace korvo::host {

class LinuxPlatforms {
public:
    [[nodiscard]] HostPlatforms platforms()
    {
        return {m_console, m_apartment, m_runtime, m_identity, m_elevation,
                m_activation, m_titleBar, m_push, m_notifications, m_timer};
    }

private:
    LinuxConsoleSetup m_console;
    LinuxComApartment m_apartment;
    LinuxAppRuntime m_runtime;
    LinuxPackageIdentity m_identity;
    LinuxElevation m_elevation;
    LinuxActivationSource m_activation;
    LinuxTitleBarTheme m_titleBar;
    FreedesktopNotificationPlatform m_notifications;
    LoopbackPushPlatform m_push{m_notifications};
    QtPoolTimer m_timer;
};

} // namespace korvo::host
