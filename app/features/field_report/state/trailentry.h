#pragma once

#include <QString>

namespace korvo {

// One location the router showed and when it arrived there.
struct TrailEntry {
    QString route;
    qint64 atMs = 0; // epoch milliseconds
    bool operator==(const TrailEntry &other) const = default;
};

} // namespace korvo
