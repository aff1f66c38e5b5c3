#pragma once

#include <QCoroTask>

class QQuickItem;

namespace korvo {

// Shows the two-step verification set-up as an adaptive modal over the
// window of `context`. True when a passkey was created and the user finished
// with "Done"; false otherwise, a dismissed modal included.
QCoro::Task<bool> showEnrollmentFlow(QQuickItem *context, bool startAtPasskey = false);

} // namespace korvo
