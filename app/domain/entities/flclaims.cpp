/*
 * Turns a claims object into role lists and answers permission questions from them. Parsing reads
 * each role claim into a list that keeps the claim's order, and the questions search that list for
 * one site or partner. The three permission checks test the staff flag as well as the roles, so
 * the flag grants access even where no entry exists, while the plain role lookups ignore it.
 */
#include "domain/entities/flclaims.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

std::optional<FlRole> lookUp(const FlRoleMap &map, const QString &key)
{
    for (const auto &[k, role] : map) {
        if (k == key)
            return role;
    }
    return std::nullopt;
}

// An object, or a non-empty text holding one in JSON; anything else gives
// an empty map. Entries whose role is not a text are skipped.
FlRoleMap parseRoleMap(const OrderedJsonObject &claims, const QString &key)
{
    std::optional<OrderedJsonObject> object = claims.object(key);
    if (!object) {
        const QJsonValue value = claims.value(key);
        // Malformed text gives nothing here, so the check below returns the empty map.
        if (value.isString() && !value.toString().isEmpty())
            object = OrderedJsonObject::fromJson(value.toString().toUtf8());
    }
    FlRoleMap map;
    if (!object)
        return map;
    for (const QString &entry : object->keys()) {
        // Text that names no role still makes an entry, as operatorRole: {"a": "boss", "b": 3}
        // gives one entry, "a" as operator.
        const QJsonValue role = object->value(entry);
        if (role.isString())
            map.append({entry, flRoleFromClaim(role.toString())});
    }
    return map;
}

} // namespace

std::optional<FlRole> FlClaims::roleFor(const QString &site) const
{
    return lookUp(roles, site);
}

std::optional<FlRole> FlClaims::partnerRoleFor(const QString &partner) const
{
    return lookUp(partnerRoles, partner);
}

bool FlClaims::canManageTeam(const QString &site) const
{
    if (superAdmin)
        return true;
    const auto role = roleFor(site);
    // Relies on the declaration order of FlRole; a missing entry gives false and is not read as
    // operator.
    return role && *role > FlRole::operatorRole;
}

bool FlClaims::canManagePartnerTeam(const QString &partner) const
{
    // An empty optional never equals a role, so a partner without an entry gives false.
    return superAdmin || partnerRoleFor(partner) == FlRole::clientAdmin;
}

bool FlClaims::canRunCommand(const QString &site, FlRole floor) const
{
    if (superAdmin)
        return true;
    const auto role = roleFor(site);
    return role && *role >= floor;
}

QStringList FlClaims::entitledSites() const
{
    QStringList sites;
    sites.reserve(roles.size());
    for (const auto &entry : roles)
        sites.append(entry.first);
    return sites;
}

FlClaims parseFlClaims(const OrderedJsonObject &object)
{
    FlClaims claims;
    claims.roles = parseRoleMap(object, u"fl_roles"_s);
    // Only a JSON true counts: the text "true" or the number 1 leaves the flag off.
    claims.superAdmin = object.value(u"fl_super_admin"_s) == QJsonValue(true);
    claims.partnerRoles = parseRoleMap(object, u"fl_partner_roles"_s);
    return claims;
}

FlClaims parseFlClaims(const QJsonObject &object)
{
    return parseFlClaims(OrderedJsonObject(object));
}

} // namespace korvo
