#pragma once
// The two policies every team, on-call and administration write applies: the
// one sentence shown for a failure, and the refusal on the shared demo account.

#include <QString>

#include <exception>

class QQuickItem;

namespace korvo {

class ProviderContainer;

// The sentence for a failed action, chosen by the failure's own class:
// view-as refusals and conflicts show their message; permission, session and
// connection failures a fixed sentence; anything else the general one.
[[nodiscard]] QString teamErrorText(std::exception_ptr error);

// "This is a shared demo account, so its team and on-call setup can't be changed. …"
[[nodiscard]] QString teamDemoRefusalText();

// In the shared demo session: shows the refusal in the snack bar of the
// window showing `context` and answers true, and the caller does nothing
// else. Otherwise shows nothing and answers false. Reads the demo flag
// without watching it.
[[nodiscard]] bool refuseTeamWriteOnDemo(QQuickItem *context, ProviderContainer &container);

} // namespace korvo
