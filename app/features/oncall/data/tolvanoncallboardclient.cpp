/*
 * Talks to the backend's on-call endpoints of one site: it reads the board and sends the changes
 * to schedules, covers, rotations and escalation chains. Each change builds a path from encoded
 * ids, writes its body or query, and goes through write(), which sends it and sorts failures into
 * a structured OnCallRefusal or the mapped HTTP exception. Most changes to existing things carry
 * the fingerprint the caller passed in, and some removals also take a confirm flag, so a refused
 * change can be repeated with consent. The methods keep no state between calls apart from the
 * shared HTTP client.
 */
#include "features/oncall/data/tolvanoncallboardclient.h"

#include "core/json/lenientjson.h"
#include "core/network/jsontext.h"
#include "core/network/maphttpexception.h"
#include "core/url/urlencoding.h"

#include <QByteArrayList>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Ids go through this before they enter a path, so a character such as a slash is left to the
// encoder and not pasted in raw.
QString onCallSegment(const QString &value)
{
    return QString::fromLatin1(url::encodePathSegment(value));
}

// A JSON object written member by member, so its keys keep the order the
// backend's contract gives (QJsonObject would sort them).
class OnCallBody {
public:
    // Serialises the value first, so texts arrive quoted and escaped. Both functions return the
    // object itself, which allows chains on a temporary as long as text() is called in the same
    // expression.
    OnCallBody &add(QStringView key, const QJsonValue &value) { return raw(key, compactJson(value)); }
    OnCallBody &raw(QStringView key, const QByteArray &json)
    {
        // The json bytes are inserted unchanged and must already be valid JSON. Keys are not
        // compared, so adding one twice would write it twice.
        m_members.append(jsonString(key) + ':' + json);
        return *this;
    }
    // Without members this gives {}, since joining an empty list yields nothing.
    [[nodiscard]] QByteArray text() const { return '{' + m_members.join(',') + '}'; }

private:
    QByteArrayList m_members;
};

// Keeps the order of the texts, which matters for the participants of a rotation, where the
// position in the list is the order sent.
QJsonArray onCallTextList(const QStringList &texts)
{
    QJsonArray out;
    for (const QString &text : texts)
        out.append(text);
    return out;
}

// The query of a change that may be confirmed: confirm=true only when set.
QList<QPair<QString, QString>> onCallConfirmQuery(bool confirm, const QString &fingerprint)
{
    QList<QPair<QString, QString>> query;
    if (confirm)
        query.append({u"confirm"_s, u"true"_s});
    // Added in both cases, even when the text is empty, so a confirmed repeat still states which
    // version it was meant for.
    query.append({u"expectedFingerprint"_s, fingerprint});
    return query;
}

} // namespace

QString OnCallRefusal::toString() const
{
    return u"OnCallRefusal(%1)"_s.arg(code);
}

// Built on first use and kept in a member, because the returned pointer needs storage that
// outlives the call. It stays valid as long as this exception object does, and it holds the code,
// not the message.
const char *OnCallRefusal::what() const noexcept
{
    if (m_what.isEmpty())
        m_what = toString().toUtf8();
    return m_what.constData();
}

// Decides whether an error body is a structured refusal. Code and message must both be non-empty;
// otherwise none is returned and write() falls back to the general mapping. The other members are
// optional, and a wrong type leaves them empty.
std::optional<OnCallRefusal> OnCallRefusal::tryFrom(const QJsonValue &body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonValue detail = body.toObject().value("detail"_L1);
    // Reads from the object under detail if there is one, otherwise from the body itself. When
    // detail is a text, the code and message therefore have to be on the top level.
    const QJsonObject json = detail.isObject() ? detail.toObject() : body.toObject();
    OnCallRefusal refusal;
    refusal.code = jsonTrimmedText(json.value("code"_L1));
    refusal.message = jsonTrimmedText(json.value("message"_L1));
    if (refusal.code.isEmpty() || refusal.message.isEmpty())
        return std::nullopt;
    refusal.confirmWith = jsonNonBlankText(json.value("confirmWith"_L1));
    refusal.reachesNowStructural = jsonNonBlankTexts(json.value("reachesNowStructural"_L1));
    refusal.subjects = jsonNonBlankTexts(json.value("subjects"_L1));
    refusal.blastRadius = jsonTrimmedText(json.value("blastRadius"_L1));
    const QJsonValue dark = json.value("darkPolicies"_L1);
    // A value that is not a list converts to an empty array, so the loop needs no type check; the
    // same goes for dependents below. Only the name of each policy is kept.
    for (const QJsonValue &entry : dark.toArray()) {
        if (!entry.isObject())
            continue;
        const QString name = jsonTrimmedText(entry.toObject().value("name"_L1));
        if (!name.isEmpty())
            refusal.darkPolicies.append(name);
    }
    const QJsonValue window = json.value("conflictingWindow"_L1);
    // Each end is read separately, so one may be set while the other is missing.
    if (window.isObject()) {
        refusal.conflictingStart = parseIsoUtc(window.toObject().value("start"_L1));
        refusal.conflictingEnd = parseIsoUtc(window.toObject().value("end"_L1));
    }
    for (const QJsonValue &entry : json.value("dependents"_L1).toArray()) {
        if (std::optional<DeleteBlocker> blocker = DeleteBlocker::tryFromJson(entry))
            refusal.dependents.append(std::move(*blocker));
    }
    return refusal;
}

// For an all-day window both time keys are left out. Otherwise both are written, with null for a
// time that was not given: a start of "08:00" alone yields "startTime":"08:00","endTime":null. The
// weekdays are written in either case, as [] when there are none.
QByteArray HoursIntent::jsonText() const
{
    OnCallBody body;
    body.add(u"allDay", allDay);
    if (!allDay) {
        body.add(u"startTime", startTime ? QJsonValue(*startTime) : QJsonValue(QJsonValue::Null));
        body.add(u"endTime", endTime ? QJsonValue(*endTime) : QJsonValue(QJsonValue::Null));
    }
    body.add(u"weekdays", onCallTextList(weekdays));
    return body.text();
}

// Returns finished JSON, meant for OnCallBody::raw. No windows give [].
QByteArray HoursSet::windowsJsonText() const
{
    QByteArrayList out;
    for (const HoursIntent &window : windows)
        out.append(window.jsonText());
    return '[' + out.join(',') + ']';
}

// Converts to UTC and cuts the time to whole seconds without rounding: 10:15:30.750 two hours
// ahead of UTC goes out as 08:15:30Z. Changing the time after the conversion means no local clock
// change can shift it.
QString onCallWireTime(const QDateTime &instant)
{
    QDateTime utc = instant.toUTC();
    const QTime t = utc.time();
    utc.setTime(QTime(t.hour(), t.minute(), t.second()));
    return utc.toString(Qt::ISODate);
}

TolvanOnCallBoardClient::TolvanOnCallBoardClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

// The common start of the paths below, /clients/<site>/oncall with the site id encoded; it has no
// trailing slash, so callers add their own.
QString TolvanOnCallBoardClient::basePath(const QString &siteId)
{
    return u"/clients/"_s + onCallSegment(siteId) + u"/oncall"_s;
}

// A reply without an id still gives a BookedCover, with an empty id. Without a scheduleId the one
// that was asked for is used, so the result names a schedule even if the reply does not.
BookedCover TolvanOnCallBoardClient::bookedCover(const QJsonObject &answer, const QString &requestedScheduleId)
{
    return BookedCover{jsonOptionalText(answer.value("id"_L1)).value_or(QString()),
                       jsonOptionalText(answer.value("scheduleId"_L1)).value_or(requestedScheduleId)};
}

// Asks for 14 days. A reply that is not an object converts to an empty one, which lacks unknown:
// false and so becomes the unknown board.
QCoro::Task<OnCallBoard> TolvanOnCallBoardClient::readBoard(QString siteId)
{
    RequestOptions options;
    options.path = basePath(siteId) + u"/board"_s;
    options.queryParameters = {{u"days"_s, u"14"_s}};
    // Keeps the client alive while the request runs.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throwMapped(failure);
    }
    // Outside the try block, so an OnCallBoardShapeError or a range error from the parser reaches
    // the caller as it is and is not treated as an HTTP failure.
    co_return OnCallBoard::fromJson(response.data.toObject(), siteId);
}

// The single way out for the changes below. The parameters are taken by value because the
// coroutine can outlive the caller's variables: most callers return this task directly and their
// locals are gone by the time it resumes.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::write(QByteArray method, QString path,
                                                        std::optional<QByteArray> body,
                                                        QList<QPair<QString, QString>> query, HttpRetry retry)
{
    RequestOptions options;
    options.method = std::move(method);
    options.path = std::move(path);
    options.queryParameters = std::move(query);
    // The content type is set only along with a body; deletions pass nullopt and send neither.
    if (body) {
        options.body = *body;
        options.headers.set(u"Content-Type"_s, u"application/json"_s);
    }
    options.retry = retry;
    // A local copy of the shared pointer, so the HTTP client lives until the reply has arrived
    // even if this object is destroyed meanwhile.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        // A failure without a response, such as a lost connection, has no body to inspect and goes
        // straight to the mapping. With a response, a readable refusal takes precedence, so
        // callers should catch OnCallRefusal as well as the mapped exceptions.
        if (failure.response()) {
            if (std::optional<OnCallRefusal> refusal = OnCallRefusal::tryFrom(failure.response()->data))
                throw *refusal;
        }
        throwMapped(failure);
    }
    // A successful reply without a JSON object, for example an empty one, counts as success and
    // gives an empty object.
    co_return response.data.isObject() ? response.data.toObject() : QJsonObject();
}

// Creates carry no fingerprint that would turn a repeat into a refusal:
// each is sent once.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::createSchedule(QString siteId, QString name, QString timeZone)
{
    const QByteArray body = OnCallBody().add(u"name", name).add(u"timeZone", timeZone).text();
    return write("POST", basePath(siteId) + u"/schedules"_s, body, {}, HttpRetry::off);
}

// Carries neither a fingerprint nor a confirm flag. If the backend answers with a refusal,
// anything it lists as depending on the schedule arrives in OnCallRefusal::dependents.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::deleteSchedule(QString siteId, QString scheduleId)
{
    return write("DELETE", basePath(siteId) + u"/schedules/"_s + onCallSegment(scheduleId), std::nullopt);
}

// Sends the person's complete set of windows with PUT, so callers pass all the hours that should
// apply and not just the changed ones.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::setSchedulePerson(QString siteId, QString scheduleId,
                                                                    QString userId, HoursSet hours,
                                                                    QString fingerprint)
{
    const QByteArray body =
        OnCallBody().raw(u"windows", hours.windowsJsonText()).add(u"expectedFingerprint", fingerprint).text();
    return write("PUT", basePath(siteId) + u"/schedules/"_s + onCallSegment(scheduleId) + u"/people/"_s + onCallSegment(userId),
                 body);
}

// A DELETE without a body, so the fingerprint and the confirmation travel in the query.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::removeSchedulePerson(QString siteId, QString scheduleId,
                                                                       QString userId, bool confirm,
                                                                       QString fingerprint)
{
    return write("DELETE",
                 basePath(siteId) + u"/schedules/"_s + onCallSegment(scheduleId) + u"/people/"_s + onCallSegment(userId),
                 std::nullopt, onCallConfirmQuery(confirm, fingerprint));
}

// Awaits write() itself, unlike the other changes, because the reply still has to be turned into a
// BookedCover.
QCoro::Task<BookedCover> TolvanOnCallBoardClient::createCover(QString siteId, QString scheduleId,
                                                              CoverIntent intent, QDateTime start, QDateTime end,
                                                              std::optional<QString> addUserId,
                                                              std::optional<QString> removeUserId)
{
    OnCallBody body;
    body.add(u"scheduleId", scheduleId)
        .add(u"intent", coverIntentWire(intent))
        .add(u"start", onCallWireTime(start))
        .add(u"end", onCallWireTime(end));
    // A missing user leaves the key out instead of sending null. Which of the two ids is given is
    // not checked against the intent here, so the caller has to pair them correctly.
    if (addUserId)
        body.add(u"addUserId", *addUserId);
    if (removeUserId)
        body.add(u"removeUserId", *removeUserId);
    const QString path = basePath(siteId) + u"/cover"_s;
    const std::optional<QByteArray> text = body.text();
    const QList<QPair<QString, QString>> noQuery;
    // Sent once: a repeat after a lost reply could book the same cover a second time.
    const QJsonObject answer = co_await write("POST", path, text, noQuery, HttpRetry::off);
    co_return bookedCover(answer, scheduleId);
}

// The cover id is in the path and the schedule it belongs to in the query, so the caller needs
// both, as BookedCover returns them.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::deleteCover(QString siteId, QString coverId, QString scheduleId)
{
    return write("DELETE", basePath(siteId) + u"/cover/"_s + onCallSegment(coverId), std::nullopt,
                 {{u"scheduleId"_s, scheduleId}});
}

// The participants are sent in the order given, and the first handoff as UTC in whole seconds,
// while timeZone goes along as its own text.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::createRotation(QString siteId, QString name, QString timeZone,
                                                                 RotationCadence cadence, int shiftLength,
                                                                 QDateTime firstHandoffAt, QStringList participants)
{
    const QByteArray body = OnCallBody()
                                .add(u"name", name)
                                .add(u"timeZone", timeZone)
                                .add(u"cadence", rotationCadenceWire(cadence))
                                .add(u"shiftLength", shiftLength)
                                .add(u"firstHandoffAt", onCallWireTime(firstHandoffAt))
                                .add(u"participants", onCallTextList(participants))
                                .text();
    return write("POST", basePath(siteId) + u"/rotations"_s, body, {}, HttpRetry::off);
}

// Name, zone, cadence and length are sent every time, so a caller that changes one must pass the
// current values of the others. Only the first handoff is optional, and its key is left out when
// there is none.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::updateRotationSettings(QString siteId, QString rotationId,
                                                                         QString name, QString timeZone,
                                                                         RotationCadence cadence, int shiftLength,
                                                                         std::optional<QDateTime> firstHandoffAt,
                                                                         QString fingerprint)
{
    OnCallBody body;
    body.add(u"name", name)
        .add(u"timeZone", timeZone)
        .add(u"cadence", rotationCadenceWire(cadence))
        .add(u"shiftLength", shiftLength);
    if (firstHandoffAt)
        body.add(u"firstHandoffAt", onCallWireTime(*firstHandoffAt));
    body.add(u"expectedFingerprint", fingerprint);
    return write("PATCH", basePath(siteId) + u"/rotations/"_s + onCallSegment(rotationId), body.text());
}

// The list is the complete new order, not an addition. Here the confirmations belong to the body,
// not to the query as in the removals, and each is written only when set, so an unconfirmed
// request contains neither key. The two are independent: confirm does not imply confirmHandoff.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::setRotationParticipants(QString siteId, QString rotationId,
                                                                          QStringList orderedUserIds,
                                                                          std::optional<QString> keepOnCall,
                                                                          bool confirm, bool confirmHandoff,
                                                                          QString fingerprint)
{
    OnCallBody body;
    body.add(u"orderedUserIds", onCallTextList(orderedUserIds));
    if (keepOnCall)
        body.add(u"keepOnCall", *keepOnCall);
    body.add(u"expectedFingerprint", fingerprint);
    if (confirm)
        body.add(u"confirm", true);
    if (confirmHandoff)
        body.add(u"confirmHandoff", true);
    return write("PUT", basePath(siteId) + u"/rotations/"_s + onCallSegment(rotationId) + u"/participants"_s,
                 body.text());
}

// Names the participant by user id and not by position, so the caller does not depend on the order
// of the list.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::setRotationActive(QString siteId, QString rotationId,
                                                                    QString userId, QString fingerprint)
{
    const QByteArray body = OnCallBody().add(u"goalertUserId", userId).add(u"expectedFingerprint", fingerprint).text();
    return write("PUT", basePath(siteId) + u"/rotations/"_s + onCallSegment(rotationId) + u"/active"_s, body);
}

QCoro::Task<QJsonObject> TolvanOnCallBoardClient::deleteRotation(QString siteId, QString rotationId)
{
    return write("DELETE", basePath(siteId) + u"/rotations/"_s + onCallSegment(rotationId), std::nullopt);
}

// Creates a step together with its first target. Unlike the creates above it carries a fingerprint
// and does not turn the retry off.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::addChainStep(QString siteId, QString policyId, int delayMinutes,
                                                               ChainTargetKind kind, QString targetId,
                                                               QString fingerprint)
{
    const QByteArray body = OnCallBody()
                                .add(u"delayMinutes", delayMinutes)
                                .add(u"kind", chainTargetKindWire(kind))
                                .add(u"targetId", targetId)
                                .add(u"expectedFingerprint", fingerprint)
                                .text();
    return write("POST", basePath(siteId) + u"/chain/"_s + onCallSegment(policyId) + u"/steps"_s, body);
}

// Patches the policy itself, so the path ends with the policy id.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::setChainRepeat(QString siteId, QString policyId, int repeat,
                                                                 QString fingerprint)
{
    const QByteArray body = OnCallBody().add(u"repeat", repeat).add(u"expectedFingerprint", fingerprint).text();
    return write("PATCH", basePath(siteId) + u"/chain/"_s + onCallSegment(policyId), body);
}

QCoro::Task<QJsonObject> TolvanOnCallBoardClient::setChainStepDelay(QString siteId, QString policyId, QString stepId,
                                                                    int delayMinutes, QString fingerprint)
{
    const QByteArray body =
        OnCallBody().add(u"delayMinutes", delayMinutes).add(u"expectedFingerprint", fingerprint).text();
    return write("PATCH", basePath(siteId) + u"/chain/"_s + onCallSegment(policyId) + u"/steps/"_s + onCallSegment(stepId),
                 body);
}

// Without confirm the backend can answer with a refusal whose confirmWith and reachesNowStructural
// reach the caller through OnCallRefusal; the same call with confirm set repeats the request with
// confirm=true in the query.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::removeChainStep(QString siteId, QString policyId, QString stepId,
                                                                  bool confirm, QString fingerprint)
{
    return write("DELETE", basePath(siteId) + u"/chain/"_s + onCallSegment(policyId) + u"/steps/"_s + onCallSegment(stepId),
                 std::nullopt, onCallConfirmQuery(confirm, fingerprint));
}

// The target position is passed on as given, without a range check here. The step keeps its id;
// the move is a POST to its own sub-path, separate from the PATCH that changes the delay.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::moveChainStep(QString siteId, QString policyId, QString stepId,
                                                                int toPosition, QString fingerprint)
{
    const QByteArray body =
        OnCallBody().add(u"toPosition", toPosition).add(u"expectedFingerprint", fingerprint).text();
    return write("POST",
                 basePath(siteId) + u"/chain/"_s + onCallSegment(policyId) + u"/steps/"_s + onCallSegment(stepId) + u"/move"_s,
                 body);
}

// Adds to an existing step, so it sends no delay, unlike addChainStep.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::addChainStepTarget(QString siteId, QString policyId,
                                                                     QString stepId, ChainTargetKind kind,
                                                                     QString targetId, QString fingerprint)
{
    const QByteArray body = OnCallBody()
                                .add(u"kind", chainTargetKindWire(kind))
                                .add(u"targetId", targetId)
                                .add(u"expectedFingerprint", fingerprint)
                                .text();
    return write("POST",
                 basePath(siteId) + u"/chain/"_s + onCallSegment(policyId) + u"/steps/"_s + onCallSegment(stepId)
                     + u"/targets"_s,
                 body);
}

// The kind is a text here, not a ChainTargetKind, so a target whose kind has no enumerator can be
// removed with the text the board delivered. Kind and id are encoded separately and form the last
// two path segments, as in /targets/user/<id>.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::removeChainStepTarget(QString siteId, QString policyId,
                                                                        QString stepId, QString kind,
                                                                        QString targetId, bool confirm,
                                                                        QString fingerprint)
{
    return write("DELETE",
                 basePath(siteId) + u"/chain/"_s + onCallSegment(policyId) + u"/steps/"_s + onCallSegment(stepId)
                     + u"/targets/"_s + onCallSegment(kind) + u'/' + onCallSegment(targetId),
                 std::nullopt, onCallConfirmQuery(confirm, fingerprint));
}

// Removes the whole policy. Like the deletion of a schedule or rotation it sends no fingerprint,
// so it is not tied to the version the caller last saw.
QCoro::Task<QJsonObject> TolvanOnCallBoardClient::deletePolicy(QString siteId, QString policyId)
{
    return write("DELETE", basePath(siteId) + u"/chain/"_s + onCallSegment(policyId), std::nullopt);
}

} // namespace korvo
