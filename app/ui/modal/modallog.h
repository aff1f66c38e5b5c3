/*
 * Declares the logging category that the modal code warns through.
 */
#pragma once

#include <QLoggingCategory>

namespace korvo::modal {
Q_DECLARE_LOGGING_CATEGORY(lcModal)
} // namespace korvo::modal
