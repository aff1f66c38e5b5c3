#pragma once
// A user's role at a site or partner organisation. The order matters: each
// role may do what the ones before it may.

#include <QJsonValue>
#include <QString>
#include <QStringView>

namespace korvo {

enum class FlRole { operatorRole, manager, clientAdmin };

// The name in claims and team requests: "operator", "manager", "client_admin".
[[nodiscard]] QString wire(FlRole role);
// "Operator", "Manager", "Client admin".
[[nodiscard]] QString label(FlRole role);

// The role whose wire name is exactly `text`; operatorRole for anything else.
[[nodiscard]] FlRole flRoleFromClaim(QStringView text);

// A command's minimum role from its "min_role" value: absent or blank gives
// operatorRole, a wire name its role, anything else clientAdmin.
[[nodiscard]] FlRole parseCommandFloor(const QJsonValue &value);

} // namespace korvo
