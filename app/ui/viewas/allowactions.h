#pragma once
// Turning writes on or off while viewing as someone, from the acting-as
// strip's chip and the view-as section's switch: turning them on asks first;
// a failure is told in the window's snack bar.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>

namespace korvo {

class ProviderContainer;

// "Anything you do will be attributed to you, not to <name>."
[[nodiscard]] QString actingConfirmActionsBody(const QString &name);

// Nothing when `wanted` is already the session's value (or there is no
// session). Turning actions on goes ahead only when the user confirms and
// `context` is still shown; turning them off goes at once.
QCoro::Task<> changeAllowActions(QPointer<QQuickItem> context, ProviderContainer *container, bool wanted);

} // namespace korvo
