// ID tokens: the payload, then the role claims read from it.
#include "harness.h"

#include "domain/entities/flclaims.h"
#include "domain/entities/jwtpayload.h"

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
    try {
        const OrderedJsonObject payload = decodeJwtPayload(token);
        checkClaims(parseFlClaims(payload));
        checkClaims(parseFlClaims(payload.toJsonObject()));
    } catch (const FormatException &) {
    }
    return 0;
}

} // namespace korvo::fuzz
