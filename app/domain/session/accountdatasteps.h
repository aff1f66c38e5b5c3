#pragma once
// What account deletion needs of the features that own the session and the
// account's data on this device, declared below them so that the admin tools
// link neither: the user's own sign-out (the sign-in feature's, installed
// with its session overrides) and the removal of the field-report outbox (the
// field report's). Start-up overrides both; neither has a default, so a run
// built without them fails loudly instead of leaving data behind.

#include "core/kernel/providers.h"

#include <QCoroTask>

#include <functional>

namespace korvo {

// Signs the user out as the sign-out action does: the stored tokens cleared,
// the demo flag off, the signed-out state. Fails when the tokens could not be
// cleared.
using SessionSignOut = std::function<QCoro::Task<>()>;
extern const Provider<SessionSignOut> sessionSignOutProvider;

// Removes every field report waiting on this device to be sent.
using ReportOutboxClear = std::function<QCoro::Task<>()>;
extern const Provider<ReportOutboxClear> reportOutboxClearProvider;

} // namespace korvo
