#pragma once
// What a user may do, from three custom claims of the ID token (or the same
// keys of the backend's /auth/me answer): the role at each site, the role at
// each partner organisation, and the staff flag.

#include "domain/entities/flrole.h"
#include "domain/entities/orderedjsonobject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace korvo {

// Key to role, in the order of the claim.
using FlRoleMap = QList<std::pair<QString, FlRole>>;

class FlClaims {
public:
    FlRoleMap roles;        // site slug -> role
    bool superAdmin = false;
    FlRoleMap partnerRoles; // partner id -> role

    // The role at the site; none without an entry (also for a super admin).
    [[nodiscard]] std::optional<FlRole> roleFor(const QString &site) const;
    [[nodiscard]] std::optional<FlRole> partnerRoleFor(const QString &partner) const;
    // A super admin, or a manager or client admin at the site.
    [[nodiscard]] bool canManageTeam(const QString &site) const;
    // A super admin, or a client admin of the partner.
    [[nodiscard]] bool canManagePartnerTeam(const QString &partner) const;
    // A super admin, or a role at the site at or above `floor`.
    [[nodiscard]] bool canRunCommand(const QString &site, FlRole floor) const;
    // The slugs of `roles`, in claim order.
    [[nodiscard]] QStringList entitledSites() const;

    bool operator==(const FlClaims &other) const = default;
};

// The claims "fl_roles", "fl_super_admin" and "fl_partner_roles" of a token
// payload or an /auth/me object. Malformed role claims give empty maps.
[[nodiscard]] FlClaims parseFlClaims(const OrderedJsonObject &object);
// The same for an object whose member order is not known (sorted order).
[[nodiscard]] FlClaims parseFlClaims(const QJsonObject &object);

} // namespace korvo
