#pragma once
// The status of a person's sign-in account, as the team list and the user
// directory send it.

#include <QString>

#include <optional>

namespace korvo {

enum class AccountState { active, notInvited, invited, inviteExpired, resetRequired, disabled, unknown };
[[nodiscard]] QString wire(AccountState state);
// "Active", "Not invited", …; empty for unknown.
[[nodiscard]] QString label(AccountState state);
// The states that need someone's action.
[[nodiscard]] bool attention(AccountState state);
// The state whose wire text matches exactly; unknown for anything else.
[[nodiscard]] AccountState accountStateFromWire(const std::optional<QString> &text);

} // namespace korvo
