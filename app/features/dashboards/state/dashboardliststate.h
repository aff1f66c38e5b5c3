#pragma once
// The dashboard list screen's state: the active site's dashboards as they
// load, chosen from the active site, the user's site list and the site's
// dashboard list, with the words of its message when the list is empty or
// could not be loaded.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "data/signals/sitedashboards.h"
#include "data/sites/site.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

struct DashboardListContent {
    // The cards, in list order; none for a site without dashboards or a user
    // without sites.
    SiteDashboards dashboards;
    // The cards are the dashboards kept on this device (the backend could
    // not be asked).
    bool cached = false;

    [[nodiscard]] bool isEmpty() const { return dashboards.dashboards.isEmpty(); }
    bool operator==(const DashboardListContent &) const = default;
};

struct DashboardListState {
    // Loading while nothing newer is known (a first load, or a reload after
    // the active site changed; a refresh keeps what was shown), failed when
    // the site list or the site's dashboard list failed.
    AsyncValue<DashboardListContent> list;
    // The message's words of a failed or empty list.
    QString messageTitle;
    QString messageBody;

    bool operator==(const DashboardListState &) const = default;
};

struct DashboardListInputs {
    std::optional<Site> activeSite;
    AsyncValue<QList<Site>> sites;
    // Read only with an active site.
    AsyncValue<SiteDashboards> dashboards;
};

// Without an active site the site list decides (a loading or non-empty list
// shows the placeholder: the active site follows from it at once); with one,
// the site's dashboard list.
[[nodiscard]] DashboardListState dashboardListState(const DashboardListInputs &in);

// The second line of a failed list's message, whatever failed.
[[nodiscard]] QString dashboardListErrorText(std::exception_ptr error);

// The list of the active site.
extern const Provider<DashboardListState> dashboardListStateProvider;

} // namespace korvo
