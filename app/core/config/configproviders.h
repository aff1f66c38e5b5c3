#pragma once
// Providers of the build configuration, the preference store, the current
// site and the platform switches.

#include "core/config/appconfig.h"
#include "core/config/platformswitches.h"
#include "core/config/preferencestore.h"
#include "core/kernel/providers.h"

#include <memory>
#include <optional>

namespace korvo {

inline const auto appConfigProvider = unimplementedProvider<std::shared_ptr<const AppConfig>>(
    QStringLiteral("appConfigProvider"), QStringLiteral("appConfigProvider must be overridden in bootstrap()"), KeepAlive);

inline const auto preferencesProvider = unimplementedProvider<std::shared_ptr<PreferenceStore>>(
    QStringLiteral("preferencesProvider"),
    QStringLiteral("preferencesProvider has no default: it is overridden at start-up in bootstrap()"), KeepAlive);

// The slug of the site the user works in; null until someone chooses one.
// Never persisted by itself.
class CurrentClientId : public Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    void set(std::optional<QString> slug) { setState(std::move(slug)); }
};

inline const NotifierProvider<CurrentClientId> currentClientIdProvider(QStringLiteral("currentClientIdProvider"),
                                                                       KeepAlive);

// The application never runs in a browser here.
inline const Provider<bool> isWebProvider(QStringLiteral("isWebProvider"), [](Ref &) { return false; });

inline const Provider<bool> runningUnderTestHarnessProvider(QStringLiteral("runningUnderTestHarnessProvider"),
                                                            [](Ref &) { return false; });

inline const Provider<std::shared_ptr<WakeLockService>> wakeLockServiceProvider(
    QStringLiteral("wakeLockServiceProvider"),
    [](Ref &) -> std::shared_ptr<WakeLockService> { return std::make_shared<NoopWakeLockService>(); });

} // namespace korvo
