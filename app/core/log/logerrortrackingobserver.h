#pragma once
// Forwards the in-app log to error tracking: every record becomes a
// breadcrumb, every handled error one event. The context word of a handled
// error stays in the log; only the thrown value and its stack are sent.

#include "core/log/applog.h"
#include "core/log/errortracking.h"

namespace korvo {

// The breadcrumb category of log records.
inline constexpr char16_t logBreadcrumbCategory[] = u"app.log";

[[nodiscard]] ErrorTrackingLevel errorTrackingLevelFor(std::optional<LogLevel> level);

class LogErrorTrackingObserver final : public LogObserver {
public:
    // `sink` must outlive the observer.
    explicit LogErrorTrackingObserver(ErrorTrackingSink &sink);

    void onRecord(const LogRecord &record) override;
    void onHandledError(const LogRecord &record) override;

private:
    ErrorTrackingSink &m_sink;
};

} // namespace korvo
