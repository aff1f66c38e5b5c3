#pragma once
// The field report's removal of its outbox, for account deletion
// (domain/session/accountdatasteps.h). Start-up installs it.

#include "core/kernel/providers.h"

namespace korvo {

[[nodiscard]] Override reportOutboxClearOverride();

} // namespace korvo
