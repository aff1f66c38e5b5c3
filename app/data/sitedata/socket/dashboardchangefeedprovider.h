#pragma once
// The dashboard-change feed of the current site, not yet connected.

#include "core/kernel/providers.h"
#include "core/network/httpclient.h"
#include "data/sitedata/socket/dashboardchangefeed.h"

#include <memory>

namespace korvo {

// The organisation of the dashboard service behind `client`: GET /api/org,
// whose "id" must be a number; else ApiException `GET /api/org did not
// return a numeric "id"`. Request failures propagate unchanged.
[[nodiscard]] QCoro::Task<qint64> _fetchGrafanaOrgId(std::shared_ptr<HttpClient> client);

// Fails with StateError "No site selected — live updates need an active
// site" or "Not authenticated — live updates need a session", and with the
// token or organisation lookup's failure. The handshake carries
// "X-JWT-Assertion" with the session's current ID token.
extern const FutureProvider<std::shared_ptr<DashboardChangeFeed>> dashboardChangeFeedProvider;

} // namespace korvo
