#pragma once
// The automatic retry policy of the panel data and consolidated-query
// providers.

#include <chrono>
#include <exception>
#include <optional>

namespace korvo {

// Nothing for cancellations, logic, type and range errors, a watched
// provider's failure, refusals and 4xx answers, and transport time-outs; a
// service time-out's own delay once; any other failure after 2 s, then 4 s.
[[nodiscard]] std::optional<std::chrono::milliseconds> panelQueryRetry(int retryCount, std::exception_ptr error);

} // namespace korvo
