#pragma once
// The data socket of the signed-in user's current site, not yet connected.
// A sign-out, a change of site or of configuration disconnects it and makes
// a new one.

#include "core/kernel/providers.h"
#include "data/sitedata/socket/datasocket.h"
#include "domain/session/sessiontoken.h"

#include <memory>

namespace korvo {

// Fails with StateError "Not authenticated — the data socket needs a
// session" or "No site selected — live data needs an active site".
extern const Provider<std::shared_ptr<DataSocket>> dataSocketProvider;

} // namespace korvo
