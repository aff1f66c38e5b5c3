// The field-report outbox as a damaged or hand-edited store holds it: the
// bytes as the kept-apart list file, and each line as one stored row. A row
// that reads is written back and read again unchanged, and so is the report
// in its payload.
#include "harness.h"

#include "core/config/preferencestore.h"
#include "features/field_report/data/fieldreport.h"
#include "features/field_report/data/reportoutboxstore.h"

#include <QJsonDocument>

namespace korvo::fuzz {

int outboxRows(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    if (const std::optional<QStringList> list = PreferenceStore::decodeList(input)) {
        const std::optional<QStringList> again = PreferenceStore::decodeList(PreferenceStore::encodeList(*list));
        require(again && *again == *list, "a kept-apart list changed when written again");
    }

    const QStringList rows = QString::fromUtf8(input).split(u'\n');
    const QList<OutboxEntry> entries = PrefsReportOutboxStore::readRows(rows);
    require(entries.size() <= rows.size(), "more entries than rows");
    for (qsizetype i = 1; i < entries.size(); ++i)
        require(entries[i - 1].createdAt <= entries[i].createdAt, "entries out of order");
    for (const OutboxEntry &entry : entries) {
        require(entry.createdAt.isValid(), "an entry without a time");
        const QJsonDocument row = QJsonDocument::fromJson(entry.toJson());
        require(row.isObject(), "a written row is not an object");
        const std::optional<OutboxEntry> back = OutboxEntry::fromJson(row.object());
        require(back && *back == entry, "a row changed when written again");

        const QJsonDocument payload = QJsonDocument::fromJson(entry.payload.toUtf8());
        if (!payload.isObject())
            continue;
        const FieldReport report = FieldReport::fromJson(payload.object()).withScreenshot(entry.screenshot);
        const QJsonDocument written = QJsonDocument::fromJson(report.toJson());
        require(written.isObject(), "a written report is not an object");
        require(FieldReport::fromJson(written.object()) == report, "a report changed when written again");
    }
    return 0;
}

} // namespace korvo::fuzz
