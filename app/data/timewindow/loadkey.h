#pragma once
// The keys of loads in flight: a panel's own load, or one of the two
// consolidated queries of a dashboard (the ("korvo", slug, uid, windowed) tuple).

#include "data/timewindow/panelkey.h"

#include <QString>

#include <tuple>
#include <variant>

namespace korvo {

struct ConsolidatedQueryKey {
    QString slug;
    QString dashboardUid;
    bool windowed = false;

    friend bool operator==(const ConsolidatedQueryKey &, const ConsolidatedQueryKey &) = default;
    friend bool operator<(const ConsolidatedQueryKey &a, const ConsolidatedQueryKey &b)
    {
        return std::tie(a.slug, a.dashboardUid, a.windowed) < std::tie(b.slug, b.dashboardUid, b.windowed);
    }
};

using LoadKey = std::variant<PanelKey, ConsolidatedQueryKey>;

} // namespace korvo
