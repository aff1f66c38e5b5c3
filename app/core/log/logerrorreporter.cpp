/*
 * Hands each reported error to the shared log with its context and stack; without a log, the
 * report is dropped.
 */
#include "core/log/logerrorreporter.h"

#include "core/log/applog.h"

namespace korvo {

LogErrorReporter::LogErrorReporter(std::shared_ptr<AppLog> log)
    : m_log(std::move(log))
{
}

void LogErrorReporter::report(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &stack)
{
    if (m_log)
        m_log->handle(std::move(error), context, stack);
}

} // namespace korvo
