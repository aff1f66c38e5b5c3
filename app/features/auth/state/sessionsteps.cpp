/*
 * Turns a token set into a session, judges when renewal is due and which failures are refusals,
 * and builds the states that the flows publish.
 */
#include "features/auth/state/sessionsteps.h"

#include "core/network/appexception.h"
#include "core/network/authtokencontroller.h"
#include "domain/entities/jwtpayload.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
constexpr qint64 renewalMarginS = 60;

QString textOf(const OrderedJsonObject &payload, const QString &key)
{
    const QJsonValue value = payload.value(key);
    if (value.isString())
        return value.toString();
    // The shortest form that reads back as the same number, so 0.1 becomes "0.1".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    // Missing, null, array and object values end here as an empty text.
    return QString();
}

bool present(const OrderedJsonObject &payload, const QString &key)
{
    const QJsonValue value = payload.value(key);
    return !value.isUndefined() && !value.isNull();
}
} // namespace

QString normaliseEmail(const QString &email)
{
    return email.trimmed().toLower();
}

Authenticated authenticatedFrom(const AuthTokens &tokens)
{
    const OrderedJsonObject payload = decodeJwtPayload(tokens.idToken);
    Authenticated session;
    session.idToken = tokens.idToken;
    session.refreshToken = tokens.refreshToken;
    session.expiresAt = tokens.expiresAt;
    // Only a missing or null username falls back to the subject; an empty string is kept.
    session.sub = present(payload, u"cognito:username"_s) ? textOf(payload, u"cognito:username"_s)
                                                           : textOf(payload, u"sub"_s);
    session.email = textOf(payload, u"email"_s);
    session.claims = parseFlClaims(payload);
    return session;
}

bool isNearExpiry(const QDateTime &expiresAt, const QDateTime &now)
{
    // With an expiry of 12:00:00, 11:59:00 is not yet due and 11:59:01 is; a set already expired
    // is due too.
    return now > expiresAt.addSecs(-renewalMarginS);
}

bool isRefusal(const std::exception_ptr &error)
{
    // Tested first because a failure to reach the provider can itself be an AuthException, which
    // the catch below would count as a refusal.
    if (!error || isUnreachableFailure(error))
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &) {
        return true;
    } catch (...) {
        return false;
    }
}

AuthState signedOut(bool isExplicit)
{
    return Unauthenticated{isExplicit};
}

AuthState loadingState()
{
    return AuthLoading{};
}

AuthState newPasswordState()
{
    return NewPasswordRequired{};
}

AuthState totpState()
{
    return PasskeyTotpRequired{};
}

} // namespace korvo
