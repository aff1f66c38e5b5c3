#pragma once
// The store of fetched history chunks: each chunk trimmed to its own span,
// its span recorded in the coverage, and the chunks around a view stitched
// back into one set of frames. Frames share their columns: a chunk with
// nothing to trim is kept as it came, and a stitch of one chunk hands out
// the stored frames themselves. Over its memory cap the buffer evicts the
// chunks farthest from the view; they are fetched again when needed.
// The buffer may also hold the tile's own samples (the seed): their span is
// ground the chart already has, so it counts as covered, and wherever no
// chunk is held the seed's rows are stitched in between the chunks.

#include "data/sitedata/frames/dataframe.h"
#include "rendering/recorder/pancoverage.h"
#include "rendering/recorder/panchunkgeometry.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <memory>

namespace korvo {

class PanBuffer {
public:
    // 64 MiB of cells.
    static constexpr std::int64_t defaultMemoryCapBytes = std::int64_t(64) << 20;

    explicit PanBuffer(PanChunkGeometry geometry, std::int64_t memoryCapBytes = defaultMemoryCapBytes);

    [[nodiscard]] const PanChunkGeometry &geometry() const { return m_geometry; }
    // The spans of the held chunks.
    [[nodiscard]] const Coverage &coverage() const { return *m_coverage; }
    // The ground the chart has: the held chunks and the seed's span.
    [[nodiscard]] const Coverage &ground() const { return *m_ground; }
    // The live ground, for a pan domain to hold.
    [[nodiscard]] std::shared_ptr<const Coverage> sharedGround() const { return m_ground; }

    // The tile's own frames over [startMs, endMs): rows outside it go. Their
    // span counts as ground; a chunk held over part of it supersedes them there.
    void seed(const QList<DataFrame> &frames, std::int64_t startMs, std::int64_t endMs);
    [[nodiscard]] const std::map<std::int64_t, QList<DataFrame>> &chunks() const { return m_chunks; }
    [[nodiscard]] bool holds(std::int64_t index) const { return m_chunks.contains(index); }

    // Stores the frames trimmed to the chunk's canonical span (rows in the pad
    // go; frames without a time field or without a kept row go) and covers
    // the span, also when nothing was kept. Replaces an earlier adoption.
    void adopt(std::int64_t index, const QList<DataFrame> &frames);
    // The frames of every held chunk overlapping [fromMs, toMs), stitched by
    // frame key in chunk order; whole chunks, not trimmed to the window. The
    // seed's rows where no chunk is held go in between, for the frame keys
    // the chunks have; with no chunk there, the result is empty.
    [[nodiscard]] QList<DataFrame> framesFor(std::int64_t fromMs, std::int64_t toMs) const;

    // The estimated bytes of the held cells, and the cap.
    [[nodiscard]] std::int64_t byteSize() const { return m_bytes; }
    [[nodiscard]] std::int64_t memoryCapBytes() const { return m_capBytes; }
    // While over the cap, drops the held chunk farthest from [viewStartMs,
    // viewEndMs) that lies outside [keepFromMs, keepToMs), and uncovers it.
    // Returns the dropped indices.
    QList<std::int64_t> evictOverCap(double viewStartMs, double viewEndMs, std::int64_t keepFromMs,
                                     std::int64_t keepToMs);

    // The frame's name; for an unnamed frame its field names joined by NUL.
    [[nodiscard]] static QString frameKey(const DataFrame &frame);
    // The first time field's index, or -1.
    [[nodiscard]] static int timeFieldIndex(const DataFrame &frame);
    // The estimated bytes of a frame's cells.
    [[nodiscard]] static std::int64_t frameBytes(const DataFrame &frame);
    // The frames without the rows timed after lastMs (a frame left without
    // rows goes); frames with nothing to drop are kept as they are.
    [[nodiscard]] static QList<DataFrame> framesUntil(const QList<DataFrame> &frames, std::int64_t lastMs);

private:
    PanChunkGeometry m_geometry;
    std::int64_t m_capBytes;
    std::shared_ptr<Coverage> m_coverage;
    std::shared_ptr<Coverage> m_ground;
    QList<DataFrame> m_seed;
    std::optional<PanChunkSpan> m_seedSpan;
    std::map<std::int64_t, QList<DataFrame>> m_chunks;
    std::map<std::int64_t, std::int64_t> m_chunkBytes;
    std::int64_t m_bytes = 0;
};

} // namespace korvo
