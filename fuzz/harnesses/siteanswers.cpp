// The backend's site list (/clients) and fleet status (/me/fleet).
#include "harness.h"

#include "core/network/jsontext.h"
#include "domain/entities/site.h"
#include "data/sites/sitehealth.h"

#include <QSet>

namespace korvo::fuzz {

int siteAnswers(const uint8_t *data, size_t size)
{
    // Input that does not parse becomes a null value and still goes to the fleet reader below.
    const QJsonValue body = parseJson(bytes(data, size)).value_or(QJsonValue());
    if (body.isObject()) {
        for (const Site &site : parseClients(body.toObject()))
            require(!site.slug.isEmpty() && !site.name.isEmpty(), "a listed site has a slug and a name");
    }
    // Only a FleetStatusFormatError counts as a proper refusal of the body; an exception of
    // another type leaves the harness.
    try {
        const FleetStatus fleet = parseFleetStatus(body);
        const QList<QString> &slugs = fleet.slugs();
        // The set drops repeats, so slugs a, b, a give 2 against 3 and fail.
        require(QSet<QString>(slugs.cbegin(), slugs.cend()).size() == slugs.size(), "each site once");
        for (const QString &slug : slugs)
            require(fleet.value(slug).has_value(), "every listed site has its health");
    } catch (const FleetStatusFormatError &) {
    }
    return 0;
}

} // namespace korvo::fuzz
