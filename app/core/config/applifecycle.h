#pragma once
// Where the app stands in its lifecycle: shown and in use, shown without
// focus, hidden, paused or detached. The shell sets it from the platform's
// application state; the live synchronisers follow it.

#include "core/kernel/providers.h"

namespace korvo {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

class AppLifecycle : public Notifier<AppLifecycleState> {
public:
    AppLifecycleState build() override { return AppLifecycleState::resumed; }
    void set(AppLifecycleState state) { setState(state); }
};

inline const NotifierProvider<AppLifecycle> appLifecycleProvider(QStringLiteral("appLifecycleProvider"), KeepAlive);

} // namespace korvo
