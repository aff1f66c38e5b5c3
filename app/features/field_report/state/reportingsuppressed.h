#pragma once
// The field-report gate: reporting is off under the test harness and in the
// demo session; every report entry point hides itself meanwhile.

#include "core/kernel/providers.h"

namespace korvo {

[[nodiscard]] constexpr bool reportingSuppressed(bool underTestHarness, bool demoSession)
{
    return underTestHarness || demoSession;
}

// Watches the test-harness switch and the demo flag.
extern const Provider<bool> reportingSuppressedProvider;

} // namespace korvo
