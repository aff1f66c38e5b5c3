/*
 * Stores one waiting report as a JSON row and reads it back. The report travels as a string inside
 * the row, so it is not parsed here, and the picture sits beside it in base64. Reading checks the
 * required fields first and gives none for a row it cannot use, leaving the caller free to go on
 * with the next.
 */
#include "features/field_report/data/outboxentry.h"

#include "core/json/lenientjson.h"
#include "features/field_report/data/reportjson.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace rj = reportjson;

// The error is replaced even by none, so a caller that wants to keep the old one must pass it
// again.
OutboxEntry OutboxEntry::copyWith(int newAttempts, std::optional<QString> newLastError) const
{
    OutboxEntry copy = *this;
    copy.attempts = newAttempts;
    copy.lastError = std::move(newLastError);
    return copy;
}

QByteArray OutboxEntry::toJson() const
{
    rj::ObjectWriter out;
    out.text(u"reportId", reportId)
        .text(u"payload", payload)
        .text(u"createdAt", rj::isoUtc(createdAt))
        .text(u"composerSub", composerSub)
        .integer(u"attempts", attempts);
    // Absent values leave their key out here, unlike the report's own JSON, which writes a null
    // picture.
    if (lastError)
        out.text(u"lastError", *lastError);
    if (screenshot)
        out.raw(u"screenshot", '"' + screenshot->toBase64() + '"');
    return out.text();
}

std::optional<OutboxEntry> OutboxEntry::fromJson(const QJsonObject &row)
{
    const QJsonValue id = row.value(u"reportId");
    const QJsonValue payload = row.value(u"payload");
    if (!id.isString() || !payload.isString())
        return std::nullopt;
    const QJsonValue created = row.value(u"createdAt");
    // Only a string or a number is tried as a time; any other type counts as unreadable.
    const std::optional<rj::IsoTime> createdAt =
        created.isString() || created.isDouble() ? rj::parseIso(jsonTextForm(created)) : std::nullopt;
    if (!createdAt)
        return std::nullopt;

    OutboxEntry entry;
    entry.reportId = id.toString();
    entry.payload = payload.toString();
    entry.createdAt = createdAt->utc;
    entry.screenshot = rj::base64Bytes(row.value(u"screenshot"));
    entry.composerSub = jsonTextForm(row.value(u"composerSub"));

    // A row this store never writes is unreadable rather than a failure of
    // the whole outbox: the rows after it must still be sent.
    const QJsonValue attempts = row.value(u"attempts");
    // Fractions are cut toward zero, so 2.9 gives 2. The clamp comes before the cast because
    // converting a double outside int's range is undefined: 1e12 becomes 2147483647. An absent or
    // null count keeps the default 0.
    if (attempts.isDouble()) {
        const double n = std::trunc(attempts.toDouble());
        entry.attempts = int(std::clamp(n, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    } else if (!attempts.isUndefined() && !attempts.isNull()) {
        return std::nullopt;
    }
    const QJsonValue lastError = row.value(u"lastError");
    if (lastError.isString())
        entry.lastError = lastError.toString();
    else if (!lastError.isUndefined() && !lastError.isNull())
        return std::nullopt;
    return entry;
}

} // namespace korvo
