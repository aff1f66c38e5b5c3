#pragma once
// The contract between a recorder tile that can pan and its full-screen view
// (a chunk grid, the range's end, the earliest data, a chunk fetch and the
// tile's own mapping), and the pan limits with the live coverage that the
// chart reads.

#include "data/sitedata/frames/dataframe.h"
#include "rendering/recorder/pancoverage.h"
#include "rendering/recorder/panchunkgeometry.h"
#include "rendering/recorder/recorderseries.h"

#include <QCoroTask>
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

namespace korvo {

struct RecorderPanSource {
    PanChunkGeometry geometry;
    // The end of the dashboard's range: nothing later is fetched.
    std::int64_t endMs = 0;
    // The earliest epoch ms with data; may fail.
    std::function<QCoro::Task<std::int64_t>()> floor;
    // One chunk's request span; may fail.
    std::function<QCoro::Task<QList<DataFrame>>(std::int64_t index, std::int64_t startMs, std::int64_t endMs,
                                                std::int64_t bucketMs)>
        fetchChunk;
    // Stitched frames to pens, with the tile's own mapping.
    std::function<QList<RecorderSeries>(const QList<DataFrame> &)> materialise;
};

// How far a view may pan, and what of it is fetched. floorMs < endMs.
struct PanDomain {
    double floorMs = 0.0;
    double endMs = 0.0;
    // The pan buffer's own coverage; never null in a built domain.
    std::shared_ptr<const Coverage> coverage;

    [[nodiscard]] std::uint64_t revision() const { return coverage ? coverage->revision() : 0; }
    // Both ends rounded to whole ms, then Coverage::covers.
    [[nodiscard]] bool covers(double fromMs, double toMs) const;
    [[nodiscard]] bool containsInstant(double ms) const;

    // The same limits over the same coverage object.
    friend bool operator==(const PanDomain &a, const PanDomain &b)
    {
        return a.floorMs == b.floorMs && a.endMs == b.endMs && a.coverage == b.coverage;
    }
};

} // namespace korvo
