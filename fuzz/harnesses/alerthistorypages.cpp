// The alert history's pages: a page's events and its cursor. A malformed
// page fails with the history's format error; every event read comes from
// the history with a wire kind and a UTC time.
#include "harness.h"

#include "data/alerts/alerthistory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

int alertHistoryPages(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    const QJsonValue body = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    AlertHistoryPage page;
    try {
        page = parseHistoryPage(body);
    } catch (const AlertHistoryFormatError &) {
        return 0;
    }
    for (const AlertTimelineEvent &event : page.events) {
        require(event.fromHistory, "a read event is not from the history");
        require(event.kind != AlertTimelineKind::lastResolved, "a wire event is the device's own marker");
        require(event.at.isValid() && event.at.timeSpec() == Qt::UTC, "an event's time is not UTC");
        require(!event.stillStanding && !event.acknowledged && !event.clearedAfter, "a read event carries derived fields");
        require(!event.alertId || !event.alertId->isEmpty(), "an empty alert id is kept");
        require(!event.name || (!event.name->isEmpty() && *event.name == event.name->trimmed()),
                "a name is empty or untrimmed");
    }
    require(!page.nextCursor || !page.nextCursor->isEmpty(), "an empty cursor continues the paging");
    return 0;
}

} // namespace korvo::fuzz
