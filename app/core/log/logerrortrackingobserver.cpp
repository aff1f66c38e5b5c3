/*
 * Translates log records for the error-tracking sink: a record's full text becomes a breadcrumb,
 * and a handled error passes on its thrown value and stack. It keeps no state beyond the sink
 * reference.
 */
#include "core/log/logerrortrackingobserver.h"

namespace korvo {
using namespace Qt::StringLiterals;

ErrorTrackingLevel errorTrackingLevelFor(std::optional<LogLevel> level)
{
    if (!level)
        return ErrorTrackingLevel::Info;
    switch (*level) {
    case LogLevel::Critical: return ErrorTrackingLevel::Fatal;
    case LogLevel::Error: return ErrorTrackingLevel::Error;
    case LogLevel::Warning: return ErrorTrackingLevel::Warning;
    case LogLevel::Info: return ErrorTrackingLevel::Info;
    case LogLevel::Debug: return ErrorTrackingLevel::Debug;
    // The sink has no level below debug, so verbose shares it.
    case LogLevel::Verbose: return ErrorTrackingLevel::Debug;
    }
    return ErrorTrackingLevel::Info;
}

LogErrorTrackingObserver::LogErrorTrackingObserver(ErrorTrackingSink &sink)
    : m_sink(sink)
{
}

void LogErrorTrackingObserver::onRecord(const LogRecord &record)
{
    Breadcrumb crumb;
    crumb.message = record.text();
    crumb.category = QString::fromUtf16(logBreadcrumbCategory);
    // Stamped in UTC at forwarding; the record's own time is not used.
    crumb.timestamp = QDateTime::currentDateTimeUtc();
    crumb.level = errorTrackingLevelFor(record.level);
    m_sink.addBreadcrumb(crumb);
}

void LogErrorTrackingObserver::onHandledError(const LogRecord &record)
{
    m_sink.captureException(record.error, record.stack);
}

} // namespace korvo
