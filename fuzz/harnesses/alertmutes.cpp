// The user's alert mutes as the backend answers them: the mute keys, and the
// earliest end among those mutes, which the mute list waits for to read again.
#include "harness.h"

#include "data/alerts/alertmutekeys.h"
#include "data/alerts/alertmutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

int alertMutes(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes(data, size));
    const QJsonValue body = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    const QSet<QString> keys = parseAlertMutes(body);
    const QJsonArray mutes = body.toObject().value(QStringLiteral("mutes")).toArray();
    QSet<QString> sent;
    for (const QJsonValue &mute : mutes) {
        const QJsonValue key = mute.toObject().value(QStringLiteral("muteKey"));
        if (key.isString())
            sent.insert(key.toString());
    }
    require(keys == sent, "a text mute key is lost or another one made up");

    const std::optional<QDateTime> end = earliestMuteEnd(body);
    require(!end || !keys.isEmpty(), "an end without a mute");
    require(!end || (end->isValid() && end->timeSpec() == Qt::UTC), "an end that is not a UTC time");

    // The alerts of a rule and of a piece of equipment, against these mutes.
    Alert alert;
    alert.fingerprint = QStringLiteral("f1");
    alert.alertname = QStringLiteral("Chlorine residual low");
    alert.labels = {{QStringLiteral("alertname"), alert.alertname}, {QStringLiteral("equipment"), QStringLiteral("pump-2")}};
    bool covered = false;
    for (const QString &key : alertMuteKeys(alert))
        covered = covered || keys.contains(key);
    require(isMutedForMe(alert, keys) == covered, "muted by a key the alert does not answer to");
    return 0;
}

} // namespace korvo::fuzz
