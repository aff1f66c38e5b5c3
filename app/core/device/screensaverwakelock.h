#pragma once

#include "core/config/platformswitches.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

namespace korvo {

// Keeps the screen awake on a Linux desktop through the freedesktop
// screen-saver inhibit interface on the session bus (org.freedesktop.ScreenSaver,
// at /org/freedesktop/ScreenSaver or, on older desktops, /ScreenSaver). At most
// one inhibit is held at a time, and a release gives back exactly the cookie
// the inhibit returned. Calls never block the event loop: a release while the
// inhibit is still on its way gives the cookie back as soon as it arrives,
// also when the service object has gone by then. A bus without the service is
// no fault: it is logged once, at info level, and the screen follows the
// user's own power settings.
class ScreenSaverWakeLockService final : public WakeLockService {
public:
    // `applicationName` and `reason` are what the desktop shows of the inhibit.
    ScreenSaverWakeLockService(QString applicationName, QString reason,
                               QDBusConnection bus = QDBusConnection::sessionBus());
    ~ScreenSaverWakeLockService() override;
    ScreenSaverWakeLockService(const ScreenSaverWakeLockService &) = delete;
    ScreenSaverWakeLockService &operator=(const ScreenSaverWakeLockService &) = delete;

    void keepAwake() override;
    void release() override;

    // An inhibit is held (its cookie has arrived and was not given back).
    [[nodiscard]] bool holding() const;
    // An inhibit is on its way.
    [[nodiscard]] bool pending() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace korvo
