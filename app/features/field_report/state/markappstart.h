#pragma once

#include <QDateTime>

namespace korvo {

// The time of the first call (made by start-up), returned on every call.
QDateTime markAppStart();

} // namespace korvo
