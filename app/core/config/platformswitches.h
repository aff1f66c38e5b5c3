#pragma once
// Small facts about where the app runs, and the screen wake lock.

#include <QString>

#include <stdexcept>

namespace korvo {

class AppConfig;

// Keeps the screen awake while wall-mount mode runs.
class WakeLockService {
public:
    virtual ~WakeLockService() = default;
    virtual void keepAwake() = 0;
    virtual void release() = 0;
};

// The default where start-up installs none: the screen follows its power settings.
class NoopWakeLockService final : public WakeLockService {
public:
    void keepAwake() override {}
    void release() override {}
};

struct UnsupportedOperationError : std::logic_error {
    using std::logic_error::logic_error;
};

// The browser-only sign-in redirect; always fails in this build.
[[noreturn]] void redirectTo(const QString &address);

// Scheme, host and port of the app's base address.
[[nodiscard]] QString currentOrigin(const AppConfig &config);

} // namespace korvo
