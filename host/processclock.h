#pragma once
// Time since the kernel started this process, for the start-up measurement.

namespace korvo::host {

// Milliseconds since the process was created (before the loader ran), in
// the kernel's clock-tick resolution; -1 when the kernel does not say.
[[nodiscard]] double MillisecondsSinceProcessStart();

} // namespace korvo::host
