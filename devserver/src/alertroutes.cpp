/*
 * Serves a demo site's alerts, silences and on-call alerts from one DemoAlertStore, so the two
 * services it imitates describe the same alerts. A request goes through callerAt first, which
 * gives either the caller's e-mail or a finished refusal, and the handler touches the store only
 * once the caller is let in. The answers come from free functions that take the store and plain
 * values and turn its records into the field names the two services use. The body of a new silence
 * is checked by silenceFrom before the store sees it, and times are judged by the store's own
 * clock.
 */
#include "alertroutes.h"

#include "demoalerts.h"
#include "demosite.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <variant>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

// Inclusive: 50 matchers pass, 51 are refused before they are looked at one by one.
constexpr int maxSilenceMatchers = 50;

QString iso(const QDateTime &time)
{
    // The Z in the pattern is quoted text, not a computed zone, so the time must be turned into
    // UTC first. 14:00 at +02:00 comes out as 12:00:00.000Z.
    return time.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
}

QHttpServerResponse message(const QString &text, Status status)
{
    return QHttpServerResponse(QJsonObject{{u"message"_s, text}}, status);
}

// Holding one means callerAt let the request through. The e-mail is the name an acknowledgement is
// stored under.
struct AlertCaller {
    QString email;
};

// The caller when they may use the site's alerting, else the refusal.
std::variant<AlertCaller, QHttpServerResponse> callerAt(const IdentityServer &identity, const QString &slug,
                                                   const QHttpServerRequest &request)
{
    // The order decides the answer: 401 for a bad token, then 404 for an unknown slug, then 403
    // for a missing role, so a request without a token gets 401 whatever the slug.
    const std::optional<QJsonObject> claims = identity.callerOf(request);
    if (!claims)
        return message(u"not_authenticated"_s, Status::Unauthorized);
    if (!isDemoSite(slug))
        return message(u"site_not_found"_s, Status::NotFound);
    // Compared with a JSON true, so a missing claim, a 1 or the text "true" does not make the
    // caller staff.
    const bool staff = claims->value(u"fl_super_admin"_s) == QJsonValue(true);
    // Only the slug's presence as a key counts here; which role is held there makes no difference
    // to alerting.
    if (!staff && !claims->value(u"fl_roles"_s).toObject().contains(slug))
        return message(u"forbidden"_s, Status::Forbidden);
    // An acknowledgement while viewing as someone (with actions on) is the
    // viewing admin's.
    const QJsonValue by = claims->value(u"acting_by"_s);
    // Falls back to the email claim when acting_by is absent or not text.
    return AlertCaller{(by.isString() ? by : claims->value(u"email"_s)).toString()};
}

// Knows two states only: whatever is not acknowledged reads as unacknowledged. Closed alerts must
// therefore be kept out beforehand, which the search does by walking standing() and the mutation
// by checking standing() on each id.
QString goAlertStatus(const DemoAlert &alert)
{
    return alert.state == DemoAlertState::acknowledged ? u"StatusAcknowledged"_s : u"StatusUnacknowledged"_s;
}

QJsonObject goAlertNode(const DemoAlert &alert)
{
    // The id goes out twice, as text in "id" and as a number in "alertID". JSON numbers are
    // doubles, exact for whole numbers up to 2^53.
    return {{u"id"_s, QString::number(alert.id)},
            {u"alertID"_s, double(alert.id)},
            {u"status"_s, goAlertStatus(alert)},
            {u"summary"_s, u"[FIRING:1] %1 (%2)"_s.arg(alert.spec.rule, alert.spec.equipment)},
            // As the on-call service's alerting integration files it: under
            // the alerting service's fingerprint as its dedup key.
            {u"details"_s, u"%1\n\nDedup key: %2"_s.arg(alert.spec.summary, alert.fingerprint)},
            {u"serviceID"_s, u"svc-"_s + alert.slug},
            {u"createdAt"_s, iso(alert.startsAt)}};
}

// Errors that goAlertAnswer returns in this shape go out with status 200, so a client has to look
// for "errors" in the body.
QJsonObject graphQlError(const QString &text)
{
    return {{u"errors"_s, QJsonArray{QJsonObject{{u"message"_s, text}}}}};
}

// The silence a POST body describes, or the reason it is refused.
std::variant<DemoSilence, QString> silenceFrom(const QJsonObject &body, const QDateTime &now)
{
    const QJsonValue matchers = body.value(u"matchers"_s);
    // A missing key reads as undefined, which is no array, so it is refused just like an empty
    // list.
    if (!matchers.isArray() || matchers.toArray().isEmpty())
        return u"silence must have at least one matcher"_s;
    if (matchers.toArray().size() > maxSilenceMatchers)
        return u"too many matchers"_s;
    for (const QJsonValue &m : matchers.toArray()) {
        // An entry that is no object turns into an empty one here and fails the name test below.
        // An empty name is refused, an empty value is accepted.
        const QJsonObject matcher = m.toObject();
        if (!matcher.value(u"name"_s).isString() || matcher.value(u"name"_s).toString().isEmpty()
            || !matcher.value(u"value"_s).isString())
            return u"each matcher needs a name and a value"_s;
    }
    DemoSilence silence;
    silence.matchers = matchers.toArray();
    // Missing or malformed text gives an invalid time. For the start that means "now"; for the end
    // it means a refusal.
    silence.startsAt = QDateTime::fromString(body.value(u"startsAt"_s).toString(), Qt::ISODateWithMs);
    silence.endsAt = QDateTime::fromString(body.value(u"endsAt"_s).toString(), Qt::ISODateWithMs);
    // A start already past begins now, as the alerting service does.
    if (!silence.startsAt.isValid() || silence.startsAt < now)
        silence.startsAt = now;
    // Must come after the start has been moved, because the end is measured against the moved
    // start. With now 12:00, start 10:00 and end 11:00, the start becomes 12:00 and the silence is
    // refused.
    if (!silence.endsAt.isValid() || silence.endsAt <= silence.startsAt || silence.endsAt <= now)
        return u"end time must be after the start and in the future"_s;
    silence.createdBy = body.value(u"createdBy"_s).toString();
    silence.comment = body.value(u"comment"_s).toString();
    if (silence.createdBy.isEmpty() || silence.comment.isEmpty())
        return u"createdBy and comment are required"_s;
    // Still without an id of its own: the POST route passes the fields to addSilence and answers
    // with the id of the silence that returns.
    return silence;
}

} // namespace

QJsonArray alertmanagerAlerts(const DemoAlertStore &store, const QString &slug)
{
    // Read once, so the alerts of one answer share the same updatedAt and endsAt.
    const QDateTime now = store.clock().nowUtc();
    QJsonArray out;
    for (const DemoAlert &alert : store.standing(slug)) {
        QJsonObject labels;
        // Kept in a local because labels() returns a map and both iterators of the loop must come
        // from the same one.
        const QMap<QString, QString> map = alert.labels();
        for (auto it = map.begin(); it != map.end(); ++it)
            labels.insert(it.key(), it.value());
        // Asked once and used for both the id list and the state, so "suppressed" goes with a
        // filled list and "active" with an empty one.
        const QStringList silencedBy = store.silencedBy(alert);
        // A standing alert has no real end, so endsAt is set 240 seconds past the clock reading:
        // asked at 12:00 it says 12:04, asked again at 12:03 it says 12:07.
        out.append(QJsonObject{
            {u"annotations"_s, QJsonObject{{u"summary"_s, alert.spec.summary},
                                           {u"__dashboardUid__"_s, alert.spec.dashboardUid},
                                           {u"__panelId__"_s, QString::number(alert.spec.panelId)}}},
            {u"endsAt"_s, iso(now.addSecs(240))},
            {u"fingerprint"_s, alert.fingerprint},
            {u"receivers"_s, QJsonArray{QJsonObject{{u"name"_s, u"goalert"_s}}}},
            {u"startsAt"_s, iso(alert.startsAt)},
            {u"status"_s, QJsonObject{{u"inhibitedBy"_s, QJsonArray{}},
                                      {u"silencedBy"_s, QJsonArray::fromStringList(silencedBy)},
                                      {u"state"_s, silencedBy.isEmpty() ? u"active"_s : u"suppressed"_s}}},
            {u"updatedAt"_s, iso(now)},
            {u"generatorURL"_s, QString()},
            {u"labels"_s, labels},
        });
    }
    return out;
}

QJsonArray alertmanagerSilences(const DemoAlertStore &store, const QString &slug)
{
    const QDateTime now = store.clock().nowUtc();
    QJsonArray out;
    for (const DemoSilence &s : store.silences(slug)) {
        // The state is worked out for this clock reading, so the same silence can answer
        // differently later without being changed. The start time also serves as updatedAt.
        out.append(QJsonObject{{u"id"_s, s.id},
                               {u"status"_s, QJsonObject{{u"state"_s, s.state(now)}}},
                               {u"matchers"_s, s.matchers},
                               {u"startsAt"_s, iso(s.startsAt)},
                               {u"endsAt"_s, iso(s.endsAt)},
                               {u"createdBy"_s, s.createdBy},
                               {u"comment"_s, s.comment},
                               {u"updatedAt"_s, iso(s.startsAt)}});
    }
    return out;
}

QJsonObject goAlertAnswer(DemoAlertStore &store, const QString &slug, const QString &caller, const QJsonObject &request)
{
    // The query is not parsed. The operation is recognised by a piece of its text and the
    // arguments are taken from variables.input, so arguments written into the query itself have no
    // effect, and the fields answered do not depend on those selected.
    const QString query = request.value(u"query"_s).toString();
    const QJsonObject input = request.value(u"variables"_s).toObject().value(u"input"_s).toObject();
    if (query.contains(u"updateAlerts"_s)) {
        if (input.value(u"newStatus"_s).toString() != u"StatusAcknowledged"_s)
            return graphQlError(u"only acknowledging is supported"_s);
        const QJsonArray ids = input.value(u"alertIDs"_s).toArray();
        if (ids.isEmpty())
            return graphQlError(u"alertIDs is required"_s);
        // Checked first, so a refused request changes nothing.
        for (const QJsonValue &id : ids) {
            // An id that is no number reads as 0 here and is refused by isDouble below, whatever
            // the lookup found. An alert of another site gets the same "not found" as an unknown
            // one.
            const std::optional<DemoAlert> alert = store.alert(qint64(id.toDouble()));
            if (!id.isDouble() || !alert || alert->slug != slug)
                return graphQlError(u"alert %1 not found"_s.arg(id.toVariant().toString()));
            if (!alert->standing())
                return graphQlError(u"alert %1 is closed"_s.arg(alert->id));
        }
        QJsonArray updated;
        for (const QJsonValue &id : ids) {
            // An id listed twice is acknowledged twice and appears twice in the answer.
            store.acknowledge(qint64(id.toDouble()), caller);
            // Fetched again because the copy from the checking loop still has the old state. The
            // dereference relies on that loop having found the id.
            const DemoAlert alert = *store.alert(qint64(id.toDouble()));
            updated.append(QJsonObject{{u"id"_s, QString::number(alert.id)},
                                       {u"alertID"_s, double(alert.id)},
                                       {u"status"_s, goAlertStatus(alert)}});
        }
        return {{u"data"_s, QJsonObject{{u"updateAlerts"_s, updated}}}};
    }
    if (query.contains(u"alerts("_s)) {
        QStringList wanted;
        for (const QJsonValue &status : input.value(u"filterByStatus"_s).toArray())
            wanted << status.toString();
        // 15 applies when "first" is missing or no whole number.
        const int first = input.value(u"first"_s).toInt(15);
        QJsonArray nodes;
        for (const DemoAlert &alert : store.standing(slug)) {
            // Counts the nodes kept, not the alerts looked at, so alerts the filter drops do not
            // use up the limit. A "first" of 0 or less gives an empty list.
            if (nodes.size() >= first)
                break;
            // No filter means every standing alert. A filter naming neither of the two statuses
            // goAlertStatus gives matches nothing.
            if (wanted.isEmpty() || wanted.contains(goAlertStatus(alert)))
                nodes.append(goAlertNode(alert));
        }
        return {{u"data"_s, QJsonObject{{u"alerts"_s, QJsonObject{{u"nodes"_s, nodes}}}}}};
    }
    return graphQlError(u"unsupported query"_s);
}

// The handlers capture the identity server and the store by reference and nothing of this object,
// so it may go away once the routes are registered.
AlertRoutes::AlertRoutes(QHttpServer &server, IdentityServer &identity, DemoAlertStore &store)
{
    const QString base = u"/grafana/<arg>/api/alertmanager/grafana/api/v2/"_s;

    server.route(base + u"silences/<arg>"_s, Method::Delete,
                 [&identity, &store](const QString &slug, const QString &id, const QHttpServerRequest &request) {
                     // Not const, because a QHttpServerResponse cannot be copied and the refusal
                     // has to be moved out of the variant.
                     auto caller = callerAt(identity, slug, request);
                     if (auto *refused = std::get_if<QHttpServerResponse>(&caller))
                         return std::move(*refused);
                     if (!store.expireSilence(slug, id))
                         return message(u"silence not found"_s, Status::NotFound);
                     return QHttpServerResponse(QJsonObject{});
                 });

    server.route(base + u"silences"_s, Method::Get,
                 [&identity, &store](const QString &slug, const QHttpServerRequest &request) {
                     auto caller = callerAt(identity, slug, request);
                     if (auto *refused = std::get_if<QHttpServerResponse>(&caller))
                         return std::move(*refused);
                     return QHttpServerResponse(alertmanagerSilences(store, slug));
                 });

    server.route(base + u"silences"_s, Method::Post,
                 [&identity, &store](const QString &slug, const QHttpServerRequest &request) {
                     auto caller = callerAt(identity, slug, request);
                     if (auto *refused = std::get_if<QHttpServerResponse>(&caller))
                         return std::move(*refused);
                     // A body that is not a JSON object becomes an empty object here, which
                     // silenceFrom refuses for its missing matchers with a 400.
                     const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
                     auto made = silenceFrom(body, store.clock().nowUtc());
                     if (auto *reason = std::get_if<QString>(&made))
                         return message(*reason, Status::BadRequest);
                     const DemoSilence &s = std::get<DemoSilence>(made);
                     const DemoSilence added =
                         store.addSilence(slug, s.matchers, s.createdBy, s.comment, s.startsAt, s.endsAt);
                     return QHttpServerResponse(QJsonObject{{u"silenceID"_s, added.id}});
                 });

    server.route(base + u"alerts"_s, Method::Get,
                 [&identity, &store](const QString &slug, const QHttpServerRequest &request) {
                     auto caller = callerAt(identity, slug, request);
                     if (auto *refused = std::get_if<QHttpServerResponse>(&caller))
                         return std::move(*refused);
                     return QHttpServerResponse(alertmanagerAlerts(store, slug));
                 });

    server.route(u"/goalert/<arg>/graphql"_s, Method::Post,
                 [&identity, &store](const QString &slug, const QHttpServerRequest &request) {
                     auto caller = callerAt(identity, slug, request);
                     if (auto *refused = std::get_if<QHttpServerResponse>(&caller))
                         return std::move(*refused);
                     const QJsonDocument body = QJsonDocument::fromJson(request.body());
                     // Checked on the document, since an empty object taken from a malformed body
                     // would only be answered as an unsupported query with status 200.
                     if (!body.isObject())
                         return QHttpServerResponse(graphQlError(u"the body must be a JSON object"_s),
                                                    Status::BadRequest);
                     return QHttpServerResponse(
                         goAlertAnswer(store, slug, std::get<AlertCaller>(caller).email, body.object()));
                 });
}

} // namespace korvo::dev
