#pragma once
// The last failed HTTP requests of the shared clients, kept in memory for the
// field report that the user may file next. Addresses keep only the path and
// a redacted query; nothing is stored on disk.

#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "core/network/httpfailure.h"
#include "core/network/interceptor.h"
#include "features/field_report/data/reportrecords.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace korvo {

class Clock;

class FailureLog {
public:
    static constexpr int limit = 10;
    static constexpr int messageLimit = 200;

    // `clock` must outlive the log.
    explicit FailureLog(const Clock &clock);

    // A repeat of the newest entry (same method, url and status) counts up.
    void record(const QString &method, const QString &url, std::optional<int> status, std::optional<QString> message);
    // Oldest first.
    [[nodiscard]] QList<RecentFailure> entries() const { return m_entries; }

private:
    const Clock *m_clock;
    QList<RecentFailure> m_entries;
};

// The path and the decoded query with secret-looking and long values masked;
// never the scheme, host, port or fragment.
[[nodiscard]] QString redactRequestUrl(const QUrl &url);

// The failure kind's name, then ": " and the detail when it is not blank: the
// answer's status message when an answer came (an empty one included), else
// the failure's own message, its secrets masked; cut to 200 characters.
[[nodiscard]] QString failureLogMessage(const HttpFailure &failure);

// Records every failure except cancelled ones; never changes a failure.
[[nodiscard]] std::shared_ptr<Interceptor> failureLogInterceptor(std::shared_ptr<FailureLog> log);

inline const Provider<std::shared_ptr<FailureLog>> failureLogProvider(
    QStringLiteral("failureLogProvider"),
    [](Ref &ref) {
        const TimeServices time = ref.read(clockProvider);
        return holdingTime(std::make_shared<FailureLog>(*time.clock), time);
    },
    KeepAlive);

// The shared clients' failure-log step (failureLogStepProvider) on the run's
// log, installed at start-up.
[[nodiscard]] Override failureLogStepOverride();

} // namespace korvo
