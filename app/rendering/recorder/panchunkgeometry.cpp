#include "rendering/recorder/panchunkgeometry.h"

namespace korvo {

namespace {

// Floor division for a positive divisor.
std::int64_t geometryFloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

size_t qHash(const PanChunkSpan &span, size_t seed) noexcept { return qHashMulti(seed, span.startMs, span.endMs); }

PanChunkSpan PanChunkGeometry::canonical(std::int64_t index) const
{
    const std::int64_t length = chunkLengthMs();
    const std::int64_t start = originMs + index * length;
    return {start, start + length};
}

PanChunkSpan PanChunkGeometry::requestSpan(std::int64_t index) const
{
    const PanChunkSpan span = canonical(index);
    const std::int64_t pad = bucketMs * padBuckets;
    return {span.startMs - pad, span.endMs + pad};
}

std::int64_t PanChunkGeometry::chunkIndexAt(std::int64_t ms) const
{
    return geometryFloorDiv(ms - originMs, chunkLengthMs());
}

QList<std::int64_t> PanChunkGeometry::chunksCovering(std::int64_t fromMs, std::int64_t toMs) const
{
    QList<std::int64_t> indices;
    if (fromMs >= toMs)
        return indices;
    const std::int64_t last = chunkIndexAt(toMs - 1);
    for (std::int64_t i = chunkIndexAt(fromMs); i <= last; ++i)
        indices.append(i);
    return indices;
}

size_t qHash(const PanChunkGeometry &geometry, size_t seed) noexcept
{
    return qHashMulti(seed, geometry.bucketMs, geometry.originMs, geometry.bucketsPerChunk, geometry.padBuckets);
}

} // namespace korvo
