/*
 * Starts a view-as session with a POST and turns the JSON answer into an ActingAsState.
 * requestActingAsStart sends the request and hands the answer's object to actingAsFromState, which
 * returns nothing for an inactive state. For an active one it reads the target through the small
 * helpers above it, which give a default for a value of the wrong type instead of failing.
 */
#include "domain/session/actingasstart.h"

#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "core/network/maphttpexception.h"
#include "domain/entities/flclaims.h"
#include "domain/entities/site.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString textOf(const QJsonValue &value)
{
    // Missing, null, array and object values all end as an empty text.
    if (value.isUndefined() || value.isNull())
        return {};
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    // 17 significant digits are enough to tell any two doubles apart: 42 gives "42", while 0.1
    // gives "0.10000000000000001".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

std::optional<QString> nameOf(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    // A name of blanks only counts as no name, so the caller's fallback to the e-mail also covers
    // "   ".
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QDateTime expiryOf(const QJsonValue &value)
{
    // The epoch lies in the past, so an expiry that is missing or does not parse reads as already
    // over, not as endless.
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    if (!value.isString())
        return epoch;
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // An offset in the text is honoured: 12:00+02:00 becomes 10:00 UTC. A text without one is
    // taken as local time before the conversion.
    return parsed.isValid() ? parsed.toUTC() : epoch;
}

} // namespace

std::optional<ActingAsState> actingAsFromState(const QJsonObject &state)
{
    // QJsonValue compares type and value, so neither 1 nor "true" passes here.
    if (state.value(u"active"_s) != QJsonValue(true))
        return std::nullopt;
    const QJsonValue targetValue = state.value(u"target"_s);
    if (!targetValue.isObject())
        return std::nullopt;
    const QJsonObject target = targetValue.toObject();

    ActingAsState out;
    out.contact.email = textOf(target.value(u"email"_s));
    out.contact.name = nameOf(target.value(u"name"_s));
    out.session.username = textOf(target.value(u"username"_s));
    out.session.displayName = out.contact.name.value_or(out.contact.email);
    const QJsonValue claims = target.value(u"claims"_s);
    out.session.claims = std::make_shared<const FlClaims>(parseFlClaims(claims.isObject() ? claims.toObject()
                                                                                          : QJsonObject()));
    const QJsonValue sites = target.value(u"sites"_s);
    // The array is wrapped in an object because parseClients looks for it under "clients".
    // Anything but an array leaves the list as it was default-built.
    if (sites.isArray())
        out.session.clients = parseClients(QJsonObject{{u"clients"_s, sites}});
    out.session.actionsAllowed = state.value(u"allow_actions"_s) == QJsonValue(true);
    out.expiresAt = expiryOf(state.value(u"expires_at"_s));
    return out;
}

// The parameters are taken by value so that the coroutine owns them across the suspension;
// references could dangle once the caller has gone on.
QCoro::Task<ActingAsState> requestActingAsStart(std::shared_ptr<HttpClient> http, QString username,
                                                std::optional<QString> reason)
{
    QJsonObject body{{u"username"_s, username}};
    if (reason && !reason->trimmed().isEmpty())
        body.insert(u"reason"_s, reason->trimmed());
    RequestOptions options;
    options.method = QByteArrayLiteral("POST");
    options.path = u"/admin/impersonate"_s;
    options.setJsonBody(body);
    options.retry = HttpRetry::off;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throwMapped(failure);
    }
    // An answer that is no object becomes an empty one, which lacks "active" and so ends in the
    // FormatError below.
    const QJsonObject state = response.data.isObject() ? response.data.toObject() : QJsonObject();
    std::optional<ActingAsState> session = actingAsFromState(state);
    if (!session)
        throw FormatError("Tolvan returned an inactive ImpersonationState for a start/update");
    co_return ActingAsState(*session);
}

} // namespace korvo
