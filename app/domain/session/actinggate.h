#pragma once
// The view-as write gate: every write a feature starts asks it first, so a
// write refused while viewing as someone sends nothing and changes nothing.

#include "core/network/appexception.h"
#include "domain/session/actingas.h"

#include <optional>

namespace korvo {

class ProviderContainer;
class Ref;

// "You're viewing as <name> — actions are off while viewing as someone. …"
[[nodiscard]] QString actingReadOnlyMessage(const QString &name);

// The refusal while `session` is active without allowed actions; none otherwise.
[[nodiscard]] std::optional<ActingReadOnlyException> actingReadOnlyRefusal(const std::optional<ActingAs> &session);

// Reads the session once (no subscription) and throws the refusal when there is one.
void requireActionsAllowed(const Ref &ref);
// The same gate through a view model's container ("requireActionsAllowedBy").
void requireActionsAllowed(ProviderContainer &container);

} // namespace korvo
