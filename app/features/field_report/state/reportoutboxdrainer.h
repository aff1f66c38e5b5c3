#pragma once
// The one way a field report is filed: saved in the outbox first, then sent
// at once; what could not be sent waits and is sent by a later drain, each
// report held back after a failure (5, 15, 60, 300, then 1800 s). A report
// is only sent while the user who composed it is signed in.

#include "features/field_report/data/reportoutboxstore.h"
#include "features/field_report/data/tolvanreportclient.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class AppLog;

// How a report filed now ended.
struct FileOutcome {
    enum class Kind {
        accepted, // the backend took it: `receipt`
        queued,   // saved in the outbox; a later drain sends it
        refused,  // the backend refused it for good: `status`, `detail`; it is not kept
    };
    Kind kind = Kind::queued;
    std::optional<ReportReceipt> receipt;
    std::optional<int> status;
    QString detail; // the backend's explanation, else the failure's message
};

struct DrainCounts {
    int delivered = 0;
    int failed = 0;
    int skipped = 0;
    bool operator==(const DrainCounts &) const = default;
};

class ReportOutboxDrainer : public std::enable_shared_from_this<ReportOutboxDrainer> {
public:
    // `identity`: the signed-in user's subject (else e-mail), none when
    // nobody is; `now`: the app's clock; `held`: true while drains must wait
    // (a view-as session, whose requests go as the viewed user). All are
    // read at the moment of use.
    ReportOutboxDrainer(std::shared_ptr<ReportOutboxStore> store, std::shared_ptr<TolvanReportClient> client,
                        std::shared_ptr<AppLog> log, std::function<std::optional<QString>()> identity,
                        std::function<QDateTime()> now, std::function<bool()> held = {});

    // Throws ReportNotQueued when the report could neither be sent nor saved.
    QCoro::Task<FileOutcome> file(FieldReport report);
    // Sends what waits, oldest first, one after the other. A drain asked for
    // while one runs, or while drains are held, returns (0, 0, 0) at once.
    // Never throws.
    QCoro::Task<DrainCounts> drain();

    // The wait after a report's `failures`-th failed attempt, in seconds.
    [[nodiscard]] static qint64 backoffSeconds(int failures);
    // When a report may be tried again; none when it may be now.
    [[nodiscard]] std::optional<QDateTime> nextAttemptAt(const QString &reportId) const;

private:
    struct Sent {
        std::optional<ReportReceipt> receipt;
        std::optional<ReportSubmitFailure> refusal; // terminal
    };
    // `entryId`: the outbox entry the report is kept under.
    QCoro::Task<Sent> send(FieldReport report, QString entryId, int attempts, bool persisted);
    QCoro::Task<> fail(QString reportId, int attempts, QString error);
    QCoro::Task<> drop(QString reportId);
    [[nodiscard]] static std::optional<FieldReport> decode(const OutboxEntry &entry);

    std::shared_ptr<ReportOutboxStore> m_store;
    std::shared_ptr<TolvanReportClient> m_client;
    std::shared_ptr<AppLog> m_log;
    std::function<std::optional<QString>()> m_identity;
    std::function<QDateTime()> m_now;
    std::function<bool()> m_held;
    QHash<QString, QDateTime> m_nextAttempt;
    bool m_draining = false;
};

} // namespace korvo
