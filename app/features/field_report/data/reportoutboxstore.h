#pragma once
// The on-device outbox: at most 20 field reports that the backend has not
// accepted yet, oldest first, kept under one preference key. The drainer is
// its writer; account deletion empties it.

#include "features/field_report/data/outboxentry.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace korvo {

class PreferenceStore;

class ReportOutboxStore {
public:
    virtual ~ReportOutboxStore() = default;
    // Adds the entry unless one with its id waits already; completes once
    // the entry is on disk.
    virtual QCoro::Task<> enqueue(OutboxEntry entry) = 0;
    // The oldest `limit` entries, oldest first.
    virtual QCoro::Task<QList<OutboxEntry>> pending(int limit) = 0;
    // One more failed attempt for that entry, with `error` as its last error.
    virtual QCoro::Task<> recordAttempt(QString reportId, QString error) = 0;
    virtual QCoro::Task<> remove(QString reportId) = 0;
    virtual QCoro::Task<> clear() = 0;
};

// The outbox over the preference store, as a list of JSON rows under
// "field_report_outbox_v1", kept in a file of its own beside the other
// preferences. Each operation reads, changes and replaces the list within
// one turn of the event loop, so overlapping operations need no lock.
class PrefsReportOutboxStore final : public ReportOutboxStore {
public:
    static constexpr int capacity = 20;
    // 700 KiB: a larger picture is left out, the report is still kept.
    static constexpr qsizetype screenshotLimit = 716'800;
    [[nodiscard]] static QString key();

    explicit PrefsReportOutboxStore(std::shared_ptr<PreferenceStore> prefs);

    QCoro::Task<> enqueue(OutboxEntry entry) override;
    QCoro::Task<QList<OutboxEntry>> pending(int limit) override;
    QCoro::Task<> recordAttempt(QString reportId, QString error) override;
    QCoro::Task<> remove(QString reportId) override;
    QCoro::Task<> clear() override;

    // The readable rows, sorted by capture time (stable); unreadable ones skipped.
    [[nodiscard]] static QList<OutboxEntry> readRows(const QStringList &rows);

private:
    [[nodiscard]] QList<OutboxEntry> read();
    void write(QList<OutboxEntry> list);

    std::shared_ptr<PreferenceStore> m_prefs;
    // The last list read or written and its rows, so that an unchanged
    // entry is neither decoded nor encoded again (a row holds up to 1 MB).
    QStringList m_rows;
    QList<OutboxEntry> m_entries;
};

} // namespace korvo
