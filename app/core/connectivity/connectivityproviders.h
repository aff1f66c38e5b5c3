#pragma once
// Whether any network connection is up, for the freshness state, the offline
// copies of site data and the field-report outbox.

#include "core/connectivity/connectivityservice.h"
#include "core/kernel/providers.h"

#include <memory>

namespace korvo {

// The platform's connectivity service; tests override it with a fake.
extern const Provider<std::shared_ptr<ConnectivityService>> connectivityProvider;

// Loading until the first check answers, then isOnline of that answer and of
// every change after it, in order, repeats included. A failed first check is
// the final error state (nothing retries until a rebuild); a failure of the
// change stream is an error state until the next change. Readers treat "no
// value yet" as unknown, not as offline.
extern const StreamProvider<bool> onlineStatusProvider;

} // namespace korvo
