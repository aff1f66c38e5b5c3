#pragma once
// A navigation target as the root view follows it: the site and the location
// routing gives its route key. Tests of links, push routes and toast launches
// compare these, so they read the locations a user lands on.

#include "core/deeplinks/navigationtarget.h"
#include "routing/routelocation.h"

#include <QList>
#include <QString>

#include <optional>
#include <ostream>

namespace korvo::testing {

struct LocatedTarget {
    std::optional<QString> clientId;
    QString location;
    friend bool operator==(const LocatedTarget &, const LocatedTarget &) = default;
};

[[nodiscard]] inline LocatedTarget located(const NavigationTarget &target)
{
    return {target.clientId, routing::routeLocation(target.route)};
}

[[nodiscard]] inline std::optional<LocatedTarget> located(const std::optional<NavigationTarget> &target)
{
    if (!target)
        return std::nullopt;
    return located(*target);
}

template<typename List>
[[nodiscard]] QList<LocatedTarget> locatedAll(const List &targets)
{
    QList<LocatedTarget> out;
    for (const NavigationTarget &target : targets)
        out.append(located(target));
    return out;
}

inline void PrintTo(const LocatedTarget &target, std::ostream *os)
{
    *os << '(' << target.clientId.value_or(QStringLiteral("-")).toStdString() << ", "
        << target.location.toStdString() << ')';
}

} // namespace korvo::testing
