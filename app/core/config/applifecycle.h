#pragma once
// Where the app stands in its lifecycle: shown and in use, shown without
// focus, hidden, paused or detached. The shell sets it from the platform's
// application state and its window; the live synchronisers follow it, and a
// change to `resumed` is the app's return to the foreground.

#include "core/kernel/providers.h"

#include <QtCore/qnamespace.h>

namespace korvo {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

class AppLifecycle : public Notifier<AppLifecycleState> {
public:
    AppLifecycleState build() override { return AppLifecycleState::resumed; }
    void set(AppLifecycleState state) { setState(state); }
};

// The lifecycle of a desktop app from the platform's application state and
// whether its window is shown (visible and not minimized). Focus moving to
// another window is no lifecycle change on the desktop: a shown window is
// resumed with or without focus, so only a window coming back from hidden or
// minimized resumes the app.
[[nodiscard]] constexpr AppLifecycleState desktopLifecycleState(Qt::ApplicationState state, bool windowShown)
{
    if (state == Qt::ApplicationSuspended)
        return AppLifecycleState::paused;
    if (state == Qt::ApplicationHidden || !windowShown)
        return AppLifecycleState::hidden;
    return AppLifecycleState::resumed;
}

inline const NotifierProvider<AppLifecycle> appLifecycleProvider(QStringLiteral("appLifecycleProvider"), KeepAlive);

} // namespace korvo
