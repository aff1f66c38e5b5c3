/*
 * Maps roles to wire names and display labels, and reads them back from claims and command
 * settings. Both readers compare against wire(), so a name changed there changes what they accept.
 * They treat an unknown name in opposite ways: a claim falls to the lowest role, a command floor
 * rises to the highest.
 */
#include "domain/entities/flrole.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString wire(FlRole role)
{
    switch (role) {
    case FlRole::operatorRole: return u"operator"_s;
    case FlRole::manager: return u"manager"_s;
    case FlRole::clientAdmin: return u"client_admin"_s;
    }
    return u"operator"_s;
}

QString label(FlRole role)
{
    switch (role) {
    case FlRole::operatorRole: return u"Operator"_s;
    case FlRole::manager: return u"Manager"_s;
    case FlRole::clientAdmin: return u"Client admin"_s;
    }
    return u"Operator"_s;
}

FlRole flRoleFromClaim(QStringView text)
{
    for (const FlRole role : {FlRole::operatorRole, FlRole::manager, FlRole::clientAdmin}) {
        if (text == wire(role))
            return role;
    }
    return FlRole::operatorRole;
}

FlRole parseCommandFloor(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return FlRole::operatorRole;
    // Numbers, flags, lists and objects never name a role.
    if (!value.isString())
        return FlRole::clientAdmin;
    // Only this reader trims: " manager " names a role here, while as a claim it would give
    // operatorRole.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return FlRole::operatorRole;
    for (const FlRole role : {FlRole::operatorRole, FlRole::manager, FlRole::clientAdmin}) {
        if (text == wire(role))
            return role;
    }
    return FlRole::clientAdmin;
}

} // namespace korvo
