/*
 * Reads the user directory's JSON into ViewAsUser values and implements the client's calls for
 * listing users and changing beta access. Parsing is lenient and runs from readViewAsUsers through
 * ViewAsUser::fromJson to userSiteOf, so one odd field does not cost the whole list. The
 * beta-access update is strict instead: without a boolean in the answer it throws.
 */
#include "domain/session/viewasuser.h"

#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "core/network/maphttpexception.h"
#include "domain/entities/wireinstant.h"
#include "domain/session/tolvanadminclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Missing or null: empty; text as sent; anything else in its written form
// (a number as the backend wrote it, true/false, compact JSON).
QString userText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return {};
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers print without an exponent or fraction: 42.0 gives "42". The bound lies
        // just under 2^53 (about 9.007e15), where a double still holds every integer exactly, and
        // it keeps the cast within qint64.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e15)
            return QString::number(static_cast<qint64>(number));
        // The shortest digits that read back as the same double: 1.5 gives "1.5", and 1e16, past
        // the bound above, gives "1e+16".
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

// Text that is not blank, trimmed; none otherwise.
std::optional<QString> userTrimmedText(const QJsonValue &value)
{
    // Stricter than userText: a number here gives none, not its digits.
    if (!value.isString())
        return std::nullopt;
    QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

ViewAsUserSite userSiteOf(const QJsonObject &json)
{
    ViewAsUserSite site;
    site.name = userText(json.value(u"name"_s));
    site.slug = userText(json.value(u"slug"_s));
    const QJsonValue role = json.value(u"role"_s);
    if (role.isString())
        site.role = flRoleFromClaim(role.toString());
    return site;
}

} // namespace

QString ViewAsUser::displayName() const
{
    // The name is a public field and may be set without fromJson, so it is trimmed again here; a
    // blank one falls through to the e-mail address.
    if (name) {
        const QString trimmed = name->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return email;
}

ViewAsUser ViewAsUser::fromJson(const QJsonObject &json)
{
    ViewAsUser user;
    user.username = userText(json.value(u"username"_s));
    user.email = userText(json.value(u"email"_s));
    user.name = userTrimmedText(json.value(u"name"_s));
    // Comparing whole JSON values keeps the type in play: a missing key, null, 0 or the text
    // "false" all differ from false and leave the user enabled.
    user.enabled = json.value(u"enabled"_s) != QJsonValue(false);
    // The opposite default: a missing key, 1 or the text "true" does not make a super admin.
    user.superAdmin = json.value(u"super_admin"_s) == QJsonValue(true);
    const QJsonValue sites = json.value(u"sites"_s);
    if (sites.isArray()) {
        for (const QJsonValue &site : sites.toArray()) {
            if (site.isObject())
                user.sites.append(userSiteOf(site.toObject()));
        }
    }
    const QJsonValue state = json.value(u"state"_s);
    user.state = accountStateFromWire(state.isString() ? std::optional<QString>(state.toString()) : std::nullopt);
    user.lastSeen = parseWireInstant(json.value(u"last_seen"_s));
    user.sub = userTrimmedText(json.value(u"sub"_s));
    const QJsonValue beta = json.value(u"beta_access"_s);
    // Without a boolean the field stays none, which keeps "not told" apart from "no access".
    if (beta.isBool())
        user.betaAccess = beta.toBool();
    return user;
}

QList<ViewAsUser> readViewAsUsers(const QJsonValue &body)
{
    QList<ViewAsUser> users;
    const QJsonValue list = body.isObject() ? body.toObject().value(u"users"_s) : QJsonValue();
    if (!list.isArray())
        return users;
    const QJsonArray array = list.toArray();
    // An upper bound, since entries that are not objects are skipped below.
    users.reserve(array.size());
    for (const QJsonValue &entry : array) {
        if (entry.isObject())
            users.append(ViewAsUser::fromJson(entry.toObject()));
    }
    return users;
}

QCoro::Task<QList<ViewAsUser>> TolvanAdminClient::listUsers()
{
    RequestOptions options;
    options.path = u"/admin/users"_s;
    const HttpResponse response = co_await send(std::move(options));
    co_return readViewAsUsers(response.data);
}

QCoro::Task<bool> TolvanAdminClient::setBetaAccess(QString sub, bool enabled)
{
    RequestOptions options;
    options.method = QByteArrayLiteral("PUT");
    options.path = betaAccessPath(sub);
    options.setJsonBody(QJsonObject{{u"enabled"_s, enabled}});
    // Set by hand, as the write helper is local to the client's own source file.
    options.retry = HttpRetry::off;
    const HttpResponse response = co_await send(std::move(options));
    // The key is "betaAccess" here, while the directory's entries use "beta_access". A body that
    // is not an object gives a null value, which the check below rejects.
    const QJsonValue answered =
        response.data.isObject() ? response.data.toObject().value(u"betaAccess"_s) : QJsonValue();
    if (!answered.isBool())
        throw FormatError("Tolvan returned no betaAccess for a beta-access update");
    co_return answered.toBool();
}

} // namespace korvo
