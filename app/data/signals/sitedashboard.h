#pragma once

#include <QString>

#include <optional>

namespace korvo {

// One dashboard that the backend offers for a site.
struct SiteDashboard {
    QString uid;
    QString title;
    std::optional<QString> url;
    bool isOverview = false;

    friend bool operator==(const SiteDashboard &, const SiteDashboard &) = default;
};

} // namespace korvo
