#pragma once
// The shared HTTP clients: the Tolvan backend client, one client per site's
// dashboard service through the backend's proxy and the bare replay client of
// the token step. Each is rebuilt when what it watches changes; requests
// under way finish on the old client. The active site's client is in
// data/sites/apihttpprovider.h; the steps that features make come from
// clientsteps.h, given at start-up.

#include "core/kernel/providers.h"
#include "core/network/httpclient.h"

#include <memory>

namespace korvo {

// Time-outs of the session clients: 15 s to connect, 15 s to send, 30 s of silence.
[[nodiscard]] HttpTimeouts sessionClientTimeouts();
// The replay client's: 10 s to connect, 10 s of silence, no send limit.
[[nodiscard]] HttpTimeouts refreshClientTimeouts();

// No base address and no interceptors: it only replays requests after a
// token renewal, with the replayed request's own address and time-outs.
extern const Provider<std::shared_ptr<HttpClient>> refreshHttpProvider;

// The Tolvan backend: token, view-as, beta access, device id, app channel,
// retry, traffic log, failure log.
extern const Provider<std::shared_ptr<HttpClient>> tolvanHttpProvider;

// One site's dashboard service under "<api>/grafana/<slug>" (the slug encoded
// as one path segment; no host for the empty slug): token, view-as, beta
// access, retry, traffic log, failure log.
extern const Family<Provider<std::shared_ptr<HttpClient>>, QString> siteApiHttpProvider;

} // namespace korvo
