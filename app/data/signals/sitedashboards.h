#pragma once

#include "data/signals/sitedashboard.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The dashboards of one site and which of them is its overview. The slug
// tells one site's list from another's; it is not part of the backend's answer.
struct SiteDashboards {
    std::optional<QString> overviewUid;
    QList<SiteDashboard> dashboards;
    std::optional<QString> slug;
    // Set when the list is made of the dashboards this device keeps (the
    // backend could not be asked): the newest of their fetch times.
    std::optional<QDateTime> cachedAt;

    friend bool operator==(const SiteDashboards &, const SiteDashboards &) = default;
};

} // namespace korvo
