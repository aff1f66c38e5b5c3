#pragma once

#include "design_system/components/status/connectionstatus.h"

#include <QDateTime>

#include <optional>

namespace korvo {

// How fresh the data on screen is: the time data last arrived (none before
// the first arrival) and the status the freshness readout shows.
struct Freshness {
    std::optional<QDateTime> lastUpdated;
    ds::ConnectionStatus status = ds::ConnectionStatus::Loading;

    friend bool operator==(const Freshness &, const Freshness &) = default;
};

} // namespace korvo
