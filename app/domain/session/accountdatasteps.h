#pragma once
// What account deletion needs of the feature that owns the field reports,
// declared below it so that the admin tools do not link it: the removal of
// the outbox. Start-up overrides it; there is no default, so a run built
// without it fails loudly instead of leaving reports behind. (The user's own
// sign-out is the session's, sessionstate.h.)

#include "core/kernel/providers.h"
#include "domain/session/sessionstate.h"

#include <QCoroTask>

#include <functional>

namespace korvo {

// Removes every field report waiting on this device to be sent.
using ReportOutboxClear = std::function<QCoro::Task<>()>;
extern const Provider<ReportOutboxClear> reportOutboxClearProvider;

} // namespace korvo
