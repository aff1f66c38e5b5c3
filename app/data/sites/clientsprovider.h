#pragma once
// The user's sites, in order.

#include "core/kernel/providers.h"
#include "data/sites/site.h"

#include <QList>

namespace korvo {

// The signed-in session's entitled sites in claim order, each named by its
// slug; empty unless the session is Authenticated (also while it is restored).
extern const FutureProvider<QList<Site>> clientsProvider;

} // namespace korvo
