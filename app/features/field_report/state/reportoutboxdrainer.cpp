/*
 * Files reports through an outbox so that one survives a failed send. file stores the report first
 * and then sends it at once; drain later goes through the stored rows and sends those that are due
 * and belong to the current user. Both end in send, which drops the row on a receipt or a terminal
 * refusal and otherwise has fail set a back-off. The back-off times live in memory only, so after
 * a restart a stored row is due immediately.
 */
#include "features/field_report/state/reportoutboxdrainer.h"

#include "core/log/applog.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace korvo {

ReportOutboxDrainer::ReportOutboxDrainer(std::shared_ptr<ReportOutboxStore> store,
                                         std::shared_ptr<TolvanReportClient> client, std::shared_ptr<AppLog> log,
                                         std::function<std::optional<QString>()> identity,
                                         std::function<QDateTime()> now, std::function<bool()> held)
    : m_store(std::move(store))
    , m_client(std::move(client))
    , m_log(std::move(log))
    , m_identity(std::move(identity))
    , m_now(std::move(now))
    , m_held(std::move(held))
{
}

// Seconds to wait after that many failures in a row; from the fifth on it stays at half an hour.
qint64 ReportOutboxDrainer::backoffSeconds(int failures)
{
    switch (failures) {
    case 0:
    case 1: return 5;
    case 2: return 15;
    case 3: return 60;
    case 4: return 300;
    default: return failures < 0 ? 5 : 1800;
    }
}

std::optional<QDateTime> ReportOutboxDrainer::nextAttemptAt(const QString &reportId) const
{
    const auto it = m_nextAttempt.constFind(reportId);
    return it == m_nextAttempt.constEnd() ? std::nullopt : std::optional<QDateTime>(*it);
}

QCoro::Task<FileOutcome> ReportOutboxDrainer::file(FieldReport report)
{
    // Keeps the drainer alive across the awaits, even if its owner lets go meanwhile. It must
    // therefore be owned by a shared_ptr, or shared_from_this throws.
    const std::shared_ptr<ReportOutboxDrainer> keep = shared_from_this();
    bool persisted = false;
    try {
        OutboxEntry entry;
        entry.reportId = report.reportId;
        entry.payload = QString::fromUtf8(report.toJson(false));
        entry.createdAt = report.capturedAt;
        entry.composerSub = m_identity().value_or(QString());
        // The picture is stored beside the JSON, and decode puts the two together again.
        entry.screenshot = report.screenshotPng;
        co_await m_store->enqueue(std::move(entry));
        persisted = true;
    } catch (...) {
        // A full or broken store must not stop the report: persisted stays false and the send is
        // still tried.
        m_log->error(u"[field-report] could not queue — sending anyway"_s, std::current_exception());
    }

    // Copied first, because the report is moved away in the call below.
    const QString id = report.reportId;
    const Sent sent = co_await send(std::move(report), id, 0, persisted);
    FileOutcome outcome;
    if (sent.receipt) {
        outcome.kind = FileOutcome::Kind::accepted;
        outcome.receipt = sent.receipt;
    } else if (sent.refusal) {
        // Gone for good: never told to the user as saved or queued.
        outcome.kind = FileOutcome::Kind::refused;
        outcome.status = sent.refusal->statusCode();
        outcome.detail = sent.refusal->explanation();
    } else if (!persisted) {
        // Neither stored nor delivered, so the caller has to hear of it. A stored report that
        // merely failed to send returns normally without a receipt.
        throw ReportNotQueued();
    }
    co_return outcome;
}

QCoro::Task<ReportOutboxDrainer::Sent> ReportOutboxDrainer::send(FieldReport report, QString id, int attempts,
                                                                 bool persisted)
{
    // C++ forbids co_await inside a catch handler, so the handlers only note what happened and the
    // awaiting work follows after them.
    std::optional<ReportSubmitFailure> refusal;
    QString failure;
    try {
        ReportReceipt receipt = co_await m_client->submit(std::move(report));
        co_await drop(id);
        co_return Sent{std::move(receipt), std::nullopt};
    } catch (const ReportSubmitFailure &error) {
        if (error.terminal())
            refusal = error;
        else
            failure = error.toString();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"unknown failure"_s;
    }
    if (refusal) {
        const QString status = refusal->statusCode() ? QString::number(*refusal->statusCode()) : u"null"_s;
        m_log->warning(u"[field-report] "_s + id + u" rejected terminally ("_s + status + u"): "_s
                       + refusal->explanation());
        // Sending it again would only be refused again, so the row goes too.
        co_await drop(id);
        co_return Sent{std::nullopt, std::move(refusal)};
    }
    // Without a stored row there is nothing to retry, so no back-off is kept.
    if (persisted)
        co_await fail(id, attempts, failure);
    co_return Sent{};
}

QCoro::Task<> ReportOutboxDrainer::fail(QString reportId, int attempts, QString error)
{
    // attempts counts the failures before this one: a first send passes 0 and waits 5 seconds, a
    // row with 3 waits 300.
    m_nextAttempt.insert(reportId, m_now().addSecs(backoffSeconds(attempts + 1)));
    try {
        co_await m_store->recordAttempt(reportId, error);
    } catch (...) {
        // The back-off still holds for this run.
    }
}

QCoro::Task<> ReportOutboxDrainer::drop(QString reportId)
{
    // Forgets the back-off as well, so the map does not keep ids of finished reports.
    m_nextAttempt.remove(reportId);
    try {
        co_await m_store->remove(reportId);
    } catch (...) {
        // A later drain finds it again; the backend knows it as a duplicate.
    }
}

std::optional<FieldReport> ReportOutboxDrainer::decode(const OutboxEntry &entry)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(entry.payload.toUtf8(), &error);
    // Valid JSON that is not an object, such as an array, counts as unreadable too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return FieldReport::fromJson(doc.object()).withScreenshot(entry.screenshot);
}

QCoro::Task<DrainCounts> ReportOutboxDrainer::drain()
{
    // One pass at a time, or two could send the same row. m_held may be unset, and calling an
    // empty std::function throws, hence the test before it.
    if (m_draining || (m_held && m_held()))
        co_return DrainCounts{};
    const std::shared_ptr<ReportOutboxDrainer> keep = shared_from_this();
    m_draining = true;
    DrainCounts counts;
    try {
        const QList<OutboxEntry> entries = co_await m_store->pending(PrefsReportOutboxStore::capacity);
        // Read once for the whole pass: a row that falls due while others are being sent waits for
        // the next drain.
        const QDateTime now = m_now();
        for (const OutboxEntry &entry : entries) {
            // Asked again for each row, since a hold can begin during an awaited send; the
            // remaining rows are then counted as skipped.
            if (m_held && m_held()) {
                ++counts.skipped;
                continue;
            }
            // Read before each entry: a report must never go out under
            // another user's session, also when the user changes mid-drain.
            const std::optional<QString> identity = m_identity();
            if (!entry.composerSub.isEmpty() && entry.composerSub != identity) {
                ++counts.skipped;
                continue;
            }
            const std::optional<QDateTime> next = nextAttemptAt(entry.reportId);
            if (next && *next > now) {
                ++counts.skipped;
                continue;
            }
            const std::optional<FieldReport> report = decode(entry);
            if (!report) {
                m_log->warning(u"[field-report] dropping an unreadable outbox row "_s + entry.reportId);
                // It would fail to decode on every drain and take up room in the outbox for good.
                co_await drop(entry.reportId);
                ++counts.failed;
                continue;
            }
            const Sent sent = co_await send(*report, entry.reportId, entry.attempts, true);
            if (sent.receipt)
                ++counts.delivered;
            else
                ++counts.failed;
        }
    } catch (...) {
        m_log->error(u"[field-report] drain failed"_s, std::current_exception());
    }
    // Reached after a failure as well, because the handler above catches everything; if the flag
    // stayed set, no later drain would run.
    m_draining = false;
    co_return counts;
}

} // namespace korvo
