// A 403 answer's body read as a beta-access denial: whatever the body holds,
// a denial only ever points at an https address without user information on
// the maker's web domain, its message is trimmed, and no other status gives one.
#include "harness.h"

#include "domain/session/betaaccessdenial.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace korvo::fuzz {

namespace {

bool onDomain(const QString &address, const BetaAccessSites &sites)
{
    const QUrl url(address);
    const QString host = url.host().toLower();
    const QString domain = sites.webDomain.toLower();
    return url.isValid() && url.scheme() == QStringLiteral("https") && url.userInfo().isEmpty()
        && (host == domain || host.endsWith(QLatin1Char('.') + domain));
}

} // namespace

int betaDenial(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes(data, size));
    const QJsonValue body = doc.isArray()    ? QJsonValue(doc.array())
                            : doc.isObject() ? QJsonValue(doc.object())
                                             : QJsonValue();
    const BetaAccessSites sites{QStringLiteral("https://app.fernlo.example/"), QStringLiteral("fernlo.example")};

    const std::optional<BetaAccessDenial> denial = parseBetaAccessDenial(403, body, sites);
    if (denial) {
        require(body.isObject(), "a denial from a body that is not an object");
        require(denial->message == denial->message.trimmed(), "an untrimmed message");
        require(denial->productionUrl == sites.productionUrl || onDomain(denial->productionUrl, sites),
                "an address off the maker's domain");
        require(denial->toString() == QStringLiteral("BetaAccessDenial(") + denial->productionUrl + QLatin1Char(')'),
                "the text form");
    }
    require(!parseBetaAccessDenial(401, body, sites), "a denial from another status");
    require(!parseBetaAccessDenial(200, body, sites), "a denial from a success");
    return 0;
}

} // namespace korvo::fuzz
