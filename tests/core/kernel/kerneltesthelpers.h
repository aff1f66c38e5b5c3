#pragma once
// Shared bits of the kernel tests: a reporter that records what reaches
// reportError, and a way to run "the next turn" without a real event loop.

#include "core/kernel/nextturn.h"

#include "errors/recordingreporter.h"

namespace korvo::test {

using korvo::testing::RecordingReporter;

inline void nextTurns() { runPendingTurns(); }

} // namespace korvo::test
