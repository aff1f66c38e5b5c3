#pragma once
// The one clock of the freshness state, the freshness readout and the other
// age and countdown displays, and the age after which data counts as stale.

#include "core/kernel/providers.h"

#include <QDateTime>

#include <chrono>
#include <functional>

namespace korvo {

// The current local time, read from the injectable clock at every call. Built
// once for the run, so readers may keep the function.
extern const Provider<std::function<QDateTime()>> freshnessClockProvider;

// 300 s.
extern const Provider<std::chrono::milliseconds> staleAfterProvider;

} // namespace korvo
