#pragma once
// The rules that turn the network, feed and load signals into a freshness
// status; first match wins.

#include "design_system/components/status/connectionstatus.h"

#include <QDateTime>

#include <chrono>
#include <optional>

namespace korvo {

struct FreshnessInputs {
    // None while the online state has no value or holds a failure: unknown
    // does not count as offline.
    std::optional<bool> online;
    // None until the data socket first reports.
    std::optional<bool> feed;
    bool anyFailingPanel = false;
    bool anyLoadUnsettled = false;
    bool hasUpdate = false;
    bool freshEnough = true;
};

[[nodiscard]] ds::ConnectionStatus freshnessStatus(const FreshnessInputs &inputs);

// True without an update; otherwise true while the update is at most
// `staleAfter` old.
[[nodiscard]] bool isFreshEnough(const std::optional<QDateTime> &lastUpdated, const QDateTime &now,
                                 std::chrono::milliseconds staleAfter);

} // namespace korvo
