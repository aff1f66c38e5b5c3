#pragma once
// The one mapping from a failed HTTP call to the app's failures: by time-out,
// connection loss and HTTP status. Total: it never fails and always answers.

#include "core/network/appexception.h"
#include "core/network/httpfailure.h"

#include <memory>

namespace korvo {

[[nodiscard]] std::shared_ptr<const AppException> mapHttpException(const HttpFailure &failure);

// Throws what mapHttpException gives, as its own type.
[[noreturn]] void throwMapped(const HttpFailure &failure);

} // namespace korvo
