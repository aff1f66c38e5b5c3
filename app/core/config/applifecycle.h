#pragma once
// Where the app stands in its lifecycle: shown and in use, shown without
// focus, hidden, paused or detached. The shell sets it from the platform's
// application state and its window; the live synchronisers follow it, and a
// change to `resumed` is the app's return to the foreground. Beside it,
// whether a window of the app is shown.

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

// Whether a window of the app is shown (visible and not minimized), unlike the
// lifecycle also false before the window first appears. The root view sets it
// from its window; what only makes sense while someone can see the app (the
// screen wake lock) watches it.
class AppWindowShown : public Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool shown) { setState(shown); }
};

inline const NotifierProvider<AppWindowShown> appWindowShownProvider(QStringLiteral("appWindowShownProvider"),
                                                                     KeepAlive);

} // namespace korvo
