#pragma once
// The sign-in feature's logging category. Never log a token or a password.

#include <QLoggingCategory>

namespace korvo {
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
} // namespace korvo
