/*
 * Sends the team requests and turns their answers into the team's types. A public method builds
 * the path and any body, awaits call(), then passes the answer to a reader or, where nothing is
 * returned, drops it. call() is the one place that sends and that maps HTTP failures, and readEach
 * is the shared path for lists. The object's only state is the shared HttpClient, so calls do not
 * depend on each other's order.
 */
#include "features/team/data/tolvanteamclient.h"

#include "core/json/modelreaderror.h"
#include "core/network/maphttpexception.h"
#include "core/url/urlencoding.h"

#include <QJsonArray>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcTeamClient, "korvo.team.client")

QString segment(const QString &value)
{
    // Encode each value by itself before joining with '/'; encoding a finished path would escape
    // its separators too.
    return QString::fromLatin1(url::encodePathSegment(value));
}

QJsonObject roleChange(FlRole currentRole, FlRole newRole)
{
    // Sends the role the caller believes the member has along with the wanted one, both as wire
    // texts.
    return QJsonObject{{u"current_role"_s, wire(currentRole)}, {u"new_role"_s, wire(newRole)}};
}

QJsonObject invitation(const QString &email, FlRole role)
{
    return QJsonObject{{u"email"_s, email}, {u"role"_s, wire(role)}};
}

// An empty answer is accepted: toObject() gives an object without keys, which reads as
// alreadyMember with a blank member. The error carries an empty key because it concerns the answer
// as a whole.
AddMemberResult invitationResult(const QJsonValue &answer)
{
    if (!answer.isNull() && !answer.isUndefined() && !answer.isObject())
        throw ModelTypeError(u"The invitation's answer is not an object"_s, QString(), u"is not an object"_s);
    return AddMemberResult::fromJson(answer.toObject());
}

// Each object element read by `read`; other and unreadable elements are
// skipped with a warning, so one bad element costs only itself.
template<typename T, typename F>
QList<T> readEach(const QJsonValue &answer, const char *what, F read)
{
    QList<T> out;
    if (answer.isNull() || answer.isUndefined())
        return out;
    // toArray() would give an empty list for a wrong type, so without this check a malformed
    // answer would look like a team with no members.
    if (!answer.isArray())
        throw ModelTypeError(QString::fromLatin1(what) + u" answer is not a list"_s, QString(), u"is not a list"_s);
    const QJsonArray array = answer.toArray();
    out.reserve(array.size());
    // The index counts positions in the answer, not in the result. If element 1 of 3 is
    // unreadable, the warning names number 1 and the result holds elements 0 and 2.
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            qCWarning(lcTeamClient).noquote() << u"%1 %2 is not an object; skipped"_s.arg(QLatin1String(what)).arg(i);
            continue;
        }
        // The try sits inside the loop so that reading goes on after a failure. Only
        // ModelReadError is caught; other exceptions end the whole list.
        try {
            out.append(read(array.at(i).toObject()));
        } catch (const ModelReadError &error) {
            qCWarning(lcTeamClient).noquote()
                << u"%1 %2 cannot be read (%3); skipped"_s.arg(QLatin1String(what)).arg(i).arg(error.fieldAndReason());
        }
    }
    return out;
}

} // namespace

TolvanTeamClient::TolvanTeamClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QString TolvanTeamClient::siteTeamPath(const QString &site)
{
    return u"/clients/"_s + segment(site) + u"/team"_s;
}

QString TolvanTeamClient::partnerTeamPath(const QString &partner)
{
    return u"/partners/"_s + segment(partner) + u"/team"_s;
}

QList<TeamMember> TolvanTeamClient::membersFromJson(const QJsonValue &answer)
{
    return readEach<TeamMember>(answer, "team member", [](const QJsonObject &json) { return TeamMember::fromJson(json); });
}

QList<PartnerSummary> TolvanTeamClient::partnersFromJson(const QJsonValue &answer)
{
    // PartnerSummary::fromJson throws for one malformed site, so such a partner is missing from
    // the list entirely, not shown with fewer sites.
    return readEach<PartnerSummary>(answer, "partner",
                                    [](const QJsonObject &json) { return PartnerSummary::fromJson(json); });
}

// The parameters are taken by value because a coroutine can outlive its caller's arguments;
// references could dangle after the first suspension. After the co_await, neither this function
// nor the public methods touch a member, so keep later steps to locals and static functions.
QCoro::Task<QJsonValue> TolvanTeamClient::call(QByteArray method, QString path, QJsonValue body, HttpRetry retry,
                                               QList<QPair<QString, QString>> query)
{
    RequestOptions options;
    options.method = std::move(method);
    options.path = std::move(path);
    options.queryParameters = std::move(query);
    // Undefined means no body at all. A JSON null is a value and would be set as the body, so
    // methods without one must pass Undefined.
    if (!body.isUndefined())
        options.setJsonBody(body);
    options.retry = retry;
    // Keeps the client alive while the request runs.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    // Only HttpFailure is mapped; any other exception reaches the awaiting caller unchanged.
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throwMapped(failure);
    }
    co_return response.data;
}

QCoro::Task<QList<TeamMember>> TolvanTeamClient::listTeam(QString site)
{
    // Reading changes nothing on the backend, so a repeated request does no harm.
    const QJsonValue answer = co_await call("GET", siteTeamPath(site), QJsonValue::Undefined, HttpRetry::allowed);
    co_return membersFromJson(answer);
}

QCoro::Task<AddMemberResult> TolvanTeamClient::addMember(QString site, QString email, FlRole role)
{
    const QJsonObject body = invitation(email, role);
    const QJsonValue answer = co_await call("POST", siteTeamPath(site), body, HttpRetry::off);
    co_return invitationResult(answer);
}

QCoro::Task<> TolvanTeamClient::setPhone(QString site, QString username, std::optional<QString> number)
{
    QJsonObject body;
    // The key is always present: no number is sent as an explicit null, which asks for removal,
    // rather than as an empty object.
    body.insert(u"number_e164"_s, number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null));
    // The answer is dropped, so the caller learns of a failure only through the exception.
    co_await call("PUT", siteTeamPath(site) + u'/' + segment(username) + u"/phone"_s, body, HttpRetry::off);
}

QCoro::Task<> TolvanTeamClient::resetPassword(QString site, QString username)
{
    co_await call("POST", siteTeamPath(site) + u'/' + segment(username) + u"/reset-password"_s,
                  QJsonValue::Undefined, HttpRetry::off);
}

QCoro::Task<> TolvanTeamClient::resendInvite(QString site, QString username)
{
    co_await call("POST", siteTeamPath(site) + u'/' + segment(username) + u"/resend-invite"_s,
                  QJsonValue::Undefined, HttpRetry::off);
}

QCoro::Task<> TolvanTeamClient::removeMember(QString site, QString username, FlRole currentRole)
{
    QList<QPair<QString, QString>> query;
    // The role travels in the query because this request is sent without a body.
    query.append({u"role"_s, wire(currentRole)});
    // A retry is allowed here because a repeat asks for the same end state, the member being gone,
    // and sends nothing to anyone.
    co_await call("DELETE", siteTeamPath(site) + u'/' + segment(username), QJsonValue::Undefined, HttpRetry::allowed,
                  std::move(query));
}

QCoro::Task<> TolvanTeamClient::setRole(QString site, QString username, FlRole currentRole, FlRole newRole)
{
    const QJsonObject body = roleChange(currentRole, newRole);
    // A retry repeats the identical pair of roles, so it cannot move the member on to some third
    // role.
    co_await call("PUT", siteTeamPath(site) + u'/' + segment(username) + u"/role"_s, body, HttpRetry::allowed);
}

QCoro::Task<QList<PartnerSummary>> TolvanTeamClient::listPartners()
{
    const QJsonValue answer = co_await call("GET", u"/partners"_s, QJsonValue::Undefined, HttpRetry::allowed);
    co_return partnersFromJson(answer);
}

QCoro::Task<QList<TeamMember>> TolvanTeamClient::listPartnerTeam(QString partner)
{
    const QJsonValue answer = co_await call("GET", partnerTeamPath(partner), QJsonValue::Undefined, HttpRetry::allowed);
    // Partner teams use the same element format as site teams, so a change to TeamMember::fromJson
    // affects both lists.
    co_return membersFromJson(answer);
}

QCoro::Task<AddMemberResult> TolvanTeamClient::addPartnerMember(QString partner, QString email, FlRole role)
{
    // Shares the body and the answer's reader with addMember; only the path differs, so keep the
    // retry setting the same in both.
    const QJsonObject body = invitation(email, role);
    const QJsonValue answer = co_await call("POST", partnerTeamPath(partner), body, HttpRetry::off);
    co_return invitationResult(answer);
}

QCoro::Task<> TolvanTeamClient::removePartnerMember(QString partner, QString username, FlRole currentRole)
{
    QList<QPair<QString, QString>> query;
    query.append({u"role"_s, wire(currentRole)});
    // Mirrors removeMember under the partner's path, including the role in the query and the
    // allowed retry.
    co_await call("DELETE", partnerTeamPath(partner) + u'/' + segment(username), QJsonValue::Undefined, HttpRetry::allowed,
                  std::move(query));
}

QCoro::Task<> TolvanTeamClient::setPartnerRole(QString partner, QString username, FlRole currentRole, FlRole newRole)
{
    const QJsonObject body = roleChange(currentRole, newRole);
    co_await call("PUT", partnerTeamPath(partner) + u'/' + segment(username) + u"/role"_s, body, HttpRetry::allowed);
}

} // namespace korvo
