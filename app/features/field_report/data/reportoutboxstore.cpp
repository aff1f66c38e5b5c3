/*
 * Keeps the waiting field reports as JSON rows under one preference key. Changing operations take
 * the list from read(), edit their copy and hand it to write() without a suspension point in
 * between, and only then await flushed(); a co_await between read() and write() would let another
 * operation's change be overwritten. clear() removes the key directly. The last rows and entries
 * are cached, so read() decodes only when the stored rows differ from them.
 */
#include "features/field_report/data/reportoutboxstore.h"

#include "core/config/preferencestore.h"

#include <QHash>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

QString PrefsReportOutboxStore::key() { return u"field_report_outbox_v1"_s; }

PrefsReportOutboxStore::PrefsReportOutboxStore(std::shared_ptr<PreferenceStore> prefs)
    : m_prefs(std::move(prefs))
{
    // Twenty pictures are some 19 MB: no other preference write rewrites them.
    m_prefs->keepApart(key());
}

QList<OutboxEntry> PrefsReportOutboxStore::readRows(const QStringList &rows)
{
    QList<OutboxEntry> out;
    for (const QString &row : rows) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(row.toUtf8(), &error);
        // A damaged row is skipped on its own, so it does not cost the user the other reports.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            continue;
        if (std::optional<OutboxEntry> entry = OutboxEntry::fromJson(doc.object()))
            out.append(std::move(*entry));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const OutboxEntry &a, const OutboxEntry &b) { return a.createdAt < b.createdAt; });
    return out;
}

QList<OutboxEntry> PrefsReportOutboxStore::read()
{
    const QStringList rows = m_prefs->getStringList(key()).value_or(QStringList());
    // The sharing test is a cheap pointer comparison that avoids comparing the large rows text by
    // text. The sort works on a copy, because write() caches the list in the order it was given,
    // which need not be by time.
    if (rows.isSharedWith(m_rows) || rows == m_rows) {
        QList<OutboxEntry> sorted = m_entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const OutboxEntry &a, const OutboxEntry &b) { return a.createdAt < b.createdAt; });
        return sorted;
    }
    m_entries = readRows(rows);
    m_rows = rows;
    // What was read is what stands until the next write; rows that could
    // not be read are not kept in it.
    return m_entries;
}

void PrefsReportOutboxStore::write(QList<OutboxEntry> list)
{
    // Cuts from the front, where read() puts the oldest: with 21 entries the first is dropped and
    // the newly appended one stays.
    if (list.size() > capacity)
        list = list.mid(list.size() - capacity);
    // Rows of entries unchanged since the last read or write are reused.
    QHash<QString, qsizetype> known;
    if (m_rows.size() == m_entries.size()) {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            known.insert(m_entries[i].reportId, i);
    }
    QStringList rows;
    rows.reserve(list.size());
    for (const OutboxEntry &entry : list) {
        const auto it = known.constFind(entry.reportId);
        if (it != known.constEnd() && m_entries[*it] == entry)
            rows.append(m_rows[*it]);
        else
            rows.append(QString::fromUtf8(entry.toJson()));
    }
    m_prefs->setStringList(key(), rows);
    m_rows = m_prefs->getStringList(key()).value_or(QStringList());
    m_entries = std::move(list);
}

// An id that waits already leaves the stored entry as it is, with its attempts and picture, and
// writes nothing.
QCoro::Task<> PrefsReportOutboxStore::enqueue(OutboxEntry entry)
{
    QList<OutboxEntry> list = read();
    const bool queued = std::any_of(list.begin(), list.end(),
                                    [&](const OutboxEntry &e) { return e.reportId == entry.reportId; });
    if (queued)
        co_return;
    // A picture of exactly 716,800 bytes is kept; one byte more and the entry goes in without it.
    if (entry.screenshot && entry.screenshot->size() > screenshotLimit)
        entry.screenshot.reset();
    list.append(std::move(entry));
    write(std::move(list));
    co_await m_prefs->flushed();
}

QCoro::Task<QList<OutboxEntry>> PrefsReportOutboxStore::pending(int limit)
{
    QList<OutboxEntry> list = read();
    // A negative limit must become 0, since mid() takes a negative length as "to the end" and
    // would return the whole list.
    co_return list.mid(0, std::max(0, limit));
}

QCoro::Task<> PrefsReportOutboxStore::recordAttempt(QString reportId, QString error)
{
    QList<OutboxEntry> list = read();
    const auto it = std::find_if(list.begin(), list.end(), [&](const OutboxEntry &e) { return e.reportId == reportId; });
    // The entry may have been removed or cleared while the attempt ran; it is not added again.
    if (it == list.end())
        co_return;
    *it = it->copyWith(it->attempts + 1, std::move(error));
    write(std::move(list));
    co_await m_prefs->flushed();
}

QCoro::Task<> PrefsReportOutboxStore::remove(QString reportId)
{
    QList<OutboxEntry> list = read();
    list.removeIf([&](const OutboxEntry &e) { return e.reportId == reportId; });
    write(std::move(list));
    co_await m_prefs->flushed();
}

QCoro::Task<> PrefsReportOutboxStore::clear()
{
    // The cached copies go too, so the pictures they hold do not stay in memory after the outbox
    // is emptied.
    m_prefs->remove(key());
    m_rows.clear();
    m_entries.clear();
    co_await m_prefs->flushed();
}

} // namespace korvo
