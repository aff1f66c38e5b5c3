#pragma once
// The error reporter installed at start-up: every reported error becomes a
// handled error in the in-app log, with the context word as its message.

#include "core/errors/reporterror.h"

#include <memory>

namespace korvo {

class AppLog;

class LogErrorReporter final : public ErrorReporter {
public:
    explicit LogErrorReporter(std::shared_ptr<AppLog> log);

    void report(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &stack) override;
    [[nodiscard]] const std::shared_ptr<AppLog> &log() const { return m_log; }

private:
    std::shared_ptr<AppLog> m_log;
};

} // namespace korvo
