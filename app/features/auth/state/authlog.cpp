/*
 * Defines the category that the notifier's token storage warnings go to.
 */
#include "features/auth/state/authlog.h"

namespace korvo {
Q_LOGGING_CATEGORY(lcAuth, "korvo.auth")
} // namespace korvo
