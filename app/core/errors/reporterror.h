#pragma once
// The global error sink. Code that catches an error it can neither show nor
// recover from hands it to `reportError` with a short fixed context word; the
// installed reporter decides where it goes (the in-app log after start-up).

#include "core/errors/stacktrace.h"

#include <QString>

#include <exception>
#include <optional>

namespace korvo {

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &stack) = 0;
};

// In force from process start until start-up installs the log reporter:
// writes one line to the debug output.
class DebugErrorReporter final : public ErrorReporter {
public:
    void report(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &stack) override;
};

// The reporter in force; starts as a DebugErrorReporter.
[[nodiscard]] ErrorReporter &errorReporter();
// Installs `reporter` as the global reporter (start-up does this once). The
// reporter must outlive every later report; nullptr goes back to the debug one.
void installErrorReporter(ErrorReporter *reporter);

// Hands the error to the reporter installed at the moment of the call. Never fails.
void reportError(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &stack = std::nullopt);

// The readable message of an error value ("unknown error" for non-standard throws).
[[nodiscard]] QString describeError(const std::exception_ptr &error);
// The type name of an error value, demangled.
[[nodiscard]] QString errorTypeName(const std::exception_ptr &error);

} // namespace korvo
