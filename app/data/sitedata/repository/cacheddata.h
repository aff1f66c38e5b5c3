#pragma once
// A value served by a repository, with when it was fetched and whether it
// came from the offline cache instead of the network.

#include <QDateTime>

namespace korvo {

template<typename T>
struct CachedData {
    T data;
    // The start of the call for a fresh value; the stored time (whole
    // seconds) for a cached one.
    QDateTime fetchedAt;
    bool isStale = false;
};

} // namespace korvo
