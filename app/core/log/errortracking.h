#pragma once
// What the app hands to the hosted error-tracking service: breadcrumbs (the
// trail of log records) and events (handled errors with their stack). The
// sink interface lets the log forward without knowing the transport.

#include "core/errors/stacktrace.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

enum class ErrorTrackingLevel { Fatal, Error, Warning, Info, Debug };

// The service's own words: "fatal", "error", "warning", "info", "debug".
[[nodiscard]] QString errorTrackingLevelName(ErrorTrackingLevel level);

struct Breadcrumb {
    QString message;
    QString category;
    QDateTime timestamp; // UTC
    ErrorTrackingLevel level = ErrorTrackingLevel::Info;
};

class ErrorTrackingSink {
public:
    virtual ~ErrorTrackingSink() = default;
    virtual void addBreadcrumb(const Breadcrumb &breadcrumb) = 0;
    virtual void captureException(std::exception_ptr error, const std::optional<StackTrace> &stack) = 0;
};

} // namespace korvo
