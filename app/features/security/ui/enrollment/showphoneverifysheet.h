#pragma once

#include <QCoroTask>
#include <QString>

class QQuickItem;

namespace korvo {

// Shows the phone verification sheet for the number `masked` (as the
// overview gives it) as an adaptive modal over the window of `context`.
// True once the number was verified; false when the sheet was left or
// dismissed.
QCoro::Task<bool> showPhoneVerifySheet(QQuickItem *context, QString masked);

} // namespace korvo
