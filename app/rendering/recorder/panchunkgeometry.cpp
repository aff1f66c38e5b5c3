/*
 * Maps times to the indices of equally long chunks and back, in whole milliseconds. Spans are
 * half-open, so the end of one chunk is the start of the next. Sums and products stop at the int64
 * limits instead of wrapping, so extreme times give clipped spans rather than undefined behaviour.
 */
#include "rendering/recorder/panchunkgeometry.h"

#include <algorithm>
#include <limits>

namespace korvo {

namespace {

constexpr std::int64_t geometryMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t geometryMin = std::numeric_limits<std::int64_t>::min();

// Floor division for a positive divisor.
std::int64_t geometryFloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    // Division truncates towards zero: -1 / 100 gives 0 with a remainder, so one is taken off and
    // the result is -1. -200 / 100 has none and stays -2.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Times from outside (a floor, a view at the ends of time) must not overflow.
std::int64_t geometryAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    // A sum only overflows when both terms have the same sign, so b alone tells which end was
    // passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? geometryMax : geometryMin;
    return r;
}

std::int64_t geometryMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? geometryMin : geometryMax;
    return r;
}

} // namespace

size_t qHash(const PanChunkSpan &span, size_t seed) noexcept { return qHashMulti(seed, span.startMs, span.endMs); }

bool PanChunkGeometry::isValid() const
{
    std::int64_t length = 0;
    return bucketMs > 0 && bucketsPerChunk > 0 && padBuckets >= 0
           && !__builtin_mul_overflow(bucketMs, std::int64_t(bucketsPerChunk), &length)
           && length <= (std::int64_t(1) << 62);
}

std::int64_t PanChunkGeometry::chunkLengthMs() const
{
    // A zero or negative length would break the division in chunkIndexAt().
    return std::max<std::int64_t>(1, geometryMul(bucketMs, bucketsPerChunk));
}

PanChunkSpan PanChunkGeometry::canonical(std::int64_t index) const
{
    const std::int64_t length = chunkLengthMs();
    // With the defaults a chunk is 60000 * 256 = 15360000 ms long, so chunk 1 starts at
    // 946872960000.
    const std::int64_t start = geometryAdd(originMs, geometryMul(index, length));
    return {start, geometryAdd(start, length)};
}

PanChunkSpan PanChunkGeometry::requestSpan(std::int64_t index) const
{
    const PanChunkSpan span = canonical(index);
    const std::int64_t pad = std::max<std::int64_t>(0, geometryMul(bucketMs, padBuckets));
    return {geometryAdd(span.startMs, -pad), geometryAdd(span.endMs, pad)};
}

std::int64_t PanChunkGeometry::chunkIndexAt(std::int64_t ms) const
{
    std::int64_t offset = 0;
    if (__builtin_sub_overflow(ms, originMs, &offset))
        offset = ms < originMs ? geometryMin : geometryMax;
    return geometryFloorDiv(offset, chunkLengthMs());
}

QList<std::int64_t> PanChunkGeometry::chunksCovering(std::int64_t fromMs, std::int64_t toMs) const
{
    QList<std::int64_t> indices;
    if (fromMs >= toMs)
        return indices;
    // The end is exclusive: a window ending on a chunk border must not take in the next chunk.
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
