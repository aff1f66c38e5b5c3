#pragma once
// The sentences that verification views show for failures.

#include <QString>

#include <exception>
#include <optional>

namespace korvo {

// The one sentence a verification view shows for any failure; none for a
// cancelled passkey prompt.
[[nodiscard]] std::optional<QString> stepUpErrorText(std::exception_ptr error);

} // namespace korvo
