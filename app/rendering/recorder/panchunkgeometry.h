#pragma once
// The fixed grid of history chunks on the time axis: 256 buckets a chunk from
// an origin, each chunk asked for with one bucket of pad on either side.

#include <QHashFunctions>
#include <QList>

#include <cstdint>

namespace korvo {

// [startMs, endMs).
struct PanChunkSpan {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;

    friend bool operator==(const PanChunkSpan &, const PanChunkSpan &) = default;
};

[[nodiscard]] size_t qHash(const PanChunkSpan &span, size_t seed = 0) noexcept;

struct PanChunkGeometry {
    // Monday 2000-01-03 00:00:00 UTC.
    static constexpr std::int64_t defaultOriginMs = 946857600000;

    std::int64_t bucketMs = 60000; // > 0
    std::int64_t originMs = defaultOriginMs;
    int bucketsPerChunk = 256;
    int padBuckets = 1;

    // A positive bucket and a chunk of at most 2^62 ms; the system only
    // builds such grids.
    // The arithmetic below saturates instead of overflowing for any other.
    [[nodiscard]] bool isValid() const;
    // At least 1.
    [[nodiscard]] std::int64_t chunkLengthMs() const;
    [[nodiscard]] PanChunkSpan canonical(std::int64_t index) const;
    // The canonical span widened by the pad on each side.
    [[nodiscard]] PanChunkSpan requestSpan(std::int64_t index) const;
    // Rounds towards minus infinity, also before the origin.
    [[nodiscard]] std::int64_t chunkIndexAt(std::int64_t ms) const;
    // Every chunk index touching [fromMs, toMs), ascending; empty when fromMs >= toMs.
    [[nodiscard]] QList<std::int64_t> chunksCovering(std::int64_t fromMs, std::int64_t toMs) const;

    // Equal when bucket and origin are.
    friend bool operator==(const PanChunkGeometry &a, const PanChunkGeometry &b)
    {
        return a.bucketMs == b.bucketMs && a.originMs == b.originMs;
    }
};

[[nodiscard]] size_t qHash(const PanChunkGeometry &geometry, size_t seed = 0) noexcept;

} // namespace korvo
