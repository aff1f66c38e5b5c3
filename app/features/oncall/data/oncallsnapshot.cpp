/*
 * Reads the short on-call summary of a site into an OnCallSnapshot, using the board's time and
 * push state readers. The body passes the same two gates as a board, then its people are read one
 * by one, and those without an e-mail or a real boolean for either flag are left out.
 */
#include "features/oncall/data/oncallsnapshot.h"

#include "core/json/lenientjson.h"
#include "data/alerts/alert.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace korvo {

// Lower-casing makes two spellings of one e-mail equal, so anything compared with
// OnCallPerson::email should pass through here first.
QString normalizeOnCallEmail(const QJsonValue &value)
{
    return jsonTrimmedText(value).toLower();
}

std::optional<OnCallPerson> OnCallPerson::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    OnCallPerson person;
    person.email = normalizeOnCallEmail(json.value("email"_L1));
    const QJsonValue onCall = json.value("onCall"_L1);
    const QJsonValue reachable = json.value("reachable"_L1);
    if (person.email.isEmpty() || !onCall.isBool() || !reachable.isBool())
        return std::nullopt;
    person.onCall = onCall.toBool();
    person.reachable = reachable.toBool();
    person.channels = jsonNonBlankTexts(json.value("channels"_L1));
    person.pushState = pushStateTryParse(json.value("pushState"_L1));
    person.demoAccount = json.value("demoAccount"_L1) == QJsonValue(true);
    return person;
}

OnCallSnapshot OnCallSnapshot::fromJson(const QJsonObject &object, const QString &siteSlug)
{
    const QString clientId = jsonTrimmedText(object.value("clientId"_L1));
    if (!clientId.isEmpty() && clientId != siteSlug)
        return unknownSnapshot();
    // Anything but a JSON false, including a missing member, gives the unknown snapshot, whose
    // default-built members are all empty.
    if (object.value("unknown"_L1) != QJsonValue(false))
        return unknownSnapshot();

    OnCallSnapshot snapshot;
    snapshot.unknown = false;
    snapshot.asOf = parseEpochSecondsUtc(object.value("asOf"_L1));
    // Taken as sent and not counted from people, so it can differ from the list, for example when
    // a malformed person was skipped.
    snapshot.onCallCount = jsonInt(object.value("onCallCount"_L1));
    const QJsonValue reachable = object.value("siteReachable"_L1);
    if (reachable.isBool())
        snapshot.siteReachable = reachable.toBool();
    const QJsonValue people = object.value("people"_L1);
    if (people.isArray()) {
        for (const QJsonValue &entry : people.toArray()) {
            if (std::optional<OnCallPerson> person = OnCallPerson::tryFromJson(entry))
                snapshot.people.append(std::move(*person));
        }
    }
    return snapshot;
}

} // namespace korvo
