// ID tokens: the payload, then the role claims read from it; the same token
// as the access token of a user-pool session, whose expiry is read from it.
#include "harness.h"

#include "domain/entities/flclaims.h"
#include "domain/entities/jwtpayload.h"
#include "features/auth/data/cognitouser.h"

namespace korvo::fuzz {

namespace {

void checkClaims(const FlClaims &claims)
{
    QStringList slugs;
    for (const auto &[site, role] : claims.roles) {
        slugs.append(site);
        require(claims.roleFor(site).has_value(), "a listed site has no role");
    }
    require(claims.entitledSites() == slugs, "entitled sites differ from the role map");
}

} // namespace

int jwtClaims(const uint8_t *data, size_t size)
{
    const QString token = QString::fromUtf8(bytes(data, size));
    std::optional<double> exp;
    try {
        const OrderedJsonObject payload = decodeJwtPayload(token);
        if (const QJsonValue value = payload.value(QStringLiteral("exp")); value.isDouble())
            exp = value.toDouble();
        checkClaims(parseFlClaims(payload));
        checkClaims(parseFlClaims(payload.toJsonObject()));
    } catch (const FormatException &) {
    }
    // Seconds since the epoch up to the end of year 9999, else no expiry.
    const qint64 expiry = CognitoUserSession{QString(), token, QString()}.accessTokenExpiration();
    require(expiry >= 0 && expiry <= 253402300799, "an access token's expiry beyond any date");
    if (exp && *exp >= 0 && *exp <= 253402300799.0)
        require(expiry == static_cast<qint64>(*exp), "an expiry in range read otherwise");
    return 0;
}

} // namespace korvo::fuzz
