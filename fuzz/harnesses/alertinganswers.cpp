// The alerting service's answers read from the same bytes: as an alert
// list, as a silence list and as the backend's acknowledgement attribution,
// then merged and overlaid as the alert source does.
#include "harness.h"

#include "core/json/modelreaderror.h"
#include "data/alerts/alertmerge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace korvo::fuzz {

// Bytes that are no JSON array go on as an object, an empty one if they do not parse, so the three
// readers get a defined value. The first reader to refuse the body ends the run early, before
// silences or attribution are read.
int alertingAnswers(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes(data, size));
    const QJsonValue body = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    AlertmanagerAlerts read;
    try {
        read = parseAlertmanagerAlerts(body);
    } catch (const ModelReadError &) {
        // Only a body that is no array may be refused; inside an array a bad element has to land
        // in the errors instead.
        require(!body.isArray(), "a list is never refused whole");
        return 0;
    }
    // With five elements of which two are unreadable, three alerts and two errors must come back.
    require(!body.isArray() || read.alerts.size() + read.errors.size() == body.toArray().size(),
            "every element is read or named");
    const QHash<QString, ActiveSilence> silences = parseActiveSilences(body);
    QHash<QString, AckAttribution> acks;
    try {
        acks = parseAckAttribution(body, QStringLiteral("north-basin"));
    } catch (const std::range_error &) {
        require(false, "an unreadable time fails the attribution");
    }
    for (const ActiveSilence &silence : silences)
        require(silence.endsAt.isValid(), "a silence without a valid end");
    // One fixed entry goes in beside the read alerts, hence the bound of one more below.
    const QList<Alert> merged = mergeAlerts(read.alerts, {{42, QStringLiteral("alert pump"), false}}, acks);
    require(merged.size() <= read.alerts.size() + 1, "the merge adds alerts");
    for (const Alert &alert : merged) {
        const Alert shown = overlaySilence(alert, silences);
        // The silences are looked up on the alert before the overlay, so the overlay cannot
        // justify its own shelving.
        require(!shown.isShelved() || !alert.silencedBy.isEmpty(), "shelved without a silence");
        require(shown.startsAt.isValid(), "a start that is no time");
        (void)silenceBody(shown, shown.silenceCreatedBy, shown.startsAt, shown.startsAt);
    }
    return 0;
}

} // namespace korvo::fuzz
