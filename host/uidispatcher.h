#pragma once
// The UI dispatcher: a main-thread object through which any thread hands a
// task to the UI thread's event loop. Platform callbacks arrive on other
// threads and may touch the host's state only through it.

#include <QEvent>

#include <functional>

namespace korvo::host {

using UiTask = std::function<void()>;

// The event type that carries one task to the dispatcher.
inline constexpr QEvent::Type UiTaskMessage = static_cast<QEvent::Type>(QEvent::User + 0x51);

// Creates the process-wide dispatcher on the calling (UI) thread; once.
void CreateUiDispatcher();

// Takes the task over (the caller's is left empty) and runs it on the UI
// thread. Without a dispatcher the task is destroyed unrun.
void PostToUi(UiTask &&task);

} // namespace korvo::host
