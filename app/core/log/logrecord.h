#pragma once
// One entry of the in-app log. Handled errors carry the thrown value, its
// type name and message (taken once, so readers need not rethrow) and the
// stack where it was caught.

#include "core/errors/stacktrace.h"
#include "core/log/loglevel.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

struct LogRecord {
    std::optional<LogLevel> level;
    QDateTime time;   // local time it was written
    QString key;      // kind of entry ("http-request", "error"...); empty for none
    QString title;    // short label of the kind
    QString message;
    std::exception_ptr error;
    QString errorType;
    QString errorMessage;
    std::optional<StackTrace> stack;

    [[nodiscard]] bool hasError() const { return error != nullptr; }
    // The multi-line text form: "[title] message", then the error as
    // "type: message" and the stack frames, each on its own line.
    [[nodiscard]] QString text() const;
};

} // namespace korvo
