/*
 * Decides which chunks around a view to fetch, starts a limited number at a time and hands the
 * answers to the buffer. A new view or new limits run plan(), which rebuilds the waiting list;
 * pump() starts fetches while slots are free; finish() stores an answer or marks the chunk failed,
 * then pumps again. An answer may come at once, late or after the queue is gone, so callbacks
 * carry a weak pointer and a generation number.
 */
#include "rendering/recorder/panchunkqueue.h"

#include "core/kernel/async.h"
#include "rendering/recorder/recorderlayout.h"

#include <algorithm>
#include <cmath>

namespace korvo {

PanChunkQueue::PanChunkQueue(std::shared_ptr<PanBuffer> buffer, StartFetch start, int maxInFlight)
    : m_buffer(std::move(buffer)), m_start(std::move(start)), m_maxInFlight(std::max(1, maxInFlight)),
      m_self(std::make_shared<PanChunkQueue *>(this))
{
}

// Answers still on their way find the pointer null or gone and do nothing.
PanChunkQueue::~PanChunkQueue() { *m_self = nullptr; }

namespace {

// ±2^53 ms, some 285,000 years: every real instant, and far from overflow
// in the chunk arithmetic.
constexpr std::int64_t queueTimeBound = std::int64_t(1) << 53;

} // namespace

void PanChunkQueue::setLimits(std::int64_t floorMs, std::int64_t endMs)
{
    floorMs = std::clamp(floorMs, -queueTimeBound, queueTimeBound);
    endMs = std::clamp(endMs, -queueTimeBound, queueTimeBound);
    if (floorMs >= endMs)
        m_limits.reset();
    else
        m_limits = {floorMs, endMs};
    plan();
}

void PanChunkQueue::setView(double viewStartMs, double viewEndMs)
{
    if (!std::isfinite(viewStartMs) || !std::isfinite(viewEndMs) || viewStartMs > viewEndMs)
        return;
    m_view = {viewStartMs, viewEndMs};
    plan();
}

void PanChunkQueue::retryFailed()
{
    m_failed.clear();
    plan();
}

void PanChunkQueue::reset(std::shared_ptr<PanBuffer> buffer)
{
    m_buffer = buffer ? std::move(buffer)
                      : std::make_shared<PanBuffer>(m_buffer->geometry(), m_buffer->memoryCapBytes());
    // The new number makes finish() ignore the old answers, and clearing the in-flight set frees
    // their slots at once. Nothing is planned here: that waits for the next setView(), setLimits()
    // or retryFailed().
    ++m_generation;
    m_queue.clear();
    m_inFlight.clear();
    m_failed.clear();
    m_lastError.clear();
    m_covering.reset();
}

std::optional<PanChunkSpan> PanChunkQueue::coveringRange() const
{
    if (!m_view || !m_limits || !m_buffer->geometry().isValid())
        return std::nullopt;
    // Bounded limits and a chunk of at most 2^62 ms: nothing below overflows.
    const std::int64_t length = m_buffer->geometry().chunkLengthMs();
    const std::int64_t start = roundRecorderMs(m_view->first);
    const std::int64_t end = roundRecorderMs(m_view->second);
    // One chunk length is added on each side and cut at the limits. With length 100, limits [0,
    // 1000) and a view from 250 to 300 this gives [150, 400); a view starting at 50 gives 0 as the
    // start.
    const std::int64_t lo = start > m_limits->first + length ? start - length : m_limits->first;
    const std::int64_t hi = end < m_limits->second - length ? end + length : m_limits->second;
    const std::int64_t from = std::max(lo, m_limits->first);
    const std::int64_t to = std::min(hi, m_limits->second);
    if (from >= to)
        return std::nullopt;
    return PanChunkSpan{from, to};
}

void PanChunkQueue::plan()
{
    const std::optional<PanChunkSpan> range = coveringRange();
    if (!range) {
        m_queue.clear();
        m_covering.reset();
        return;
    }
    const PanChunkGeometry &geometry = m_buffer->geometry();
    const double centre = (m_view->first + m_view->second) / 2.0;
    std::int64_t first = geometry.chunkIndexAt(range->startMs);
    std::int64_t last = geometry.chunkIndexAt(range->endMs - 1);
    if (last - first >= maxCoveringChunks) { // indices stay small: the limits are bounded
        const std::int64_t middle = std::clamp(geometry.chunkIndexAt(roundRecorderMs(centre)), first, last);
        // Keeps at most maxCoveringChunks indices around the view's centre. Were that 4, a range
        // of 0 to 9 with middle 5 would become 3 to 6.
        first = std::max(first, middle - maxCoveringChunks / 2);
        last = std::min(last, first + maxCoveringChunks - 1);
        first = std::max(first, last - maxCoveringChunks + 1);
    }
    m_covering = {first, last};

    QList<std::int64_t> wanted;
    for (std::int64_t index = first; index <= last; ++index) {
        // Failed chunks are left out until retryFailed() or reset(), so a failing fetch is not
        // repeated on each move of the view.
        if (m_buffer->holds(index) || m_inFlight.contains(index) || m_failed.contains(index))
            continue;
        wanted.append(index);
    }
    // Nearest to the view first; queued chunks outside the range are dropped.
    std::stable_sort(wanted.begin(), wanted.end(), [&](std::int64_t a, std::int64_t b) {
        const PanChunkSpan sa = geometry.canonical(a);
        const PanChunkSpan sb = geometry.canonical(b);
        const double da = std::abs((static_cast<double>(sa.startMs) + static_cast<double>(sa.endMs)) / 2.0 - centre);
        const double db = std::abs((static_cast<double>(sb.startMs) + static_cast<double>(sb.endMs)) / 2.0 - centre);
        // On equal distance the stable sort keeps the lower index first: centred on chunk 5, the
        // order is 5, 4, 6.
        return da < db;
    });
    m_queue = wanted;
    pump();
}

void PanChunkQueue::pump()
{
    // A fetch may answer at once: its completion leaves the starting to this
    // loop (no recursion), and its change callback may end the queue.
    if (m_pumping)
        return;
    m_pumping = true;
    const std::weak_ptr<PanChunkQueue *> guard = m_self;
    while (m_inFlight.size() < m_maxInFlight && !m_queue.isEmpty()) {
        const std::int64_t index = m_queue.takeFirst();
        // Entered before the call, as a fetch that answers at once runs finish(), which ignores an
        // index not in flight.
        m_inFlight.insert(index);
        const std::weak_ptr<PanChunkQueue *> self = m_self;
        const std::uint64_t generation = m_generation;
        const PanChunkGeometry &geometry = m_buffer->geometry();
        // A local copy, since the call may end the queue, and m_start with it, while the function
        // is still running.
        const StartFetch start = m_start;
        start(index, geometry.requestSpan(index), geometry.bucketMs, [self, index, generation](Result result) {
            const std::shared_ptr<PanChunkQueue *> alive = self.lock();
            if (alive && *alive)
                (*alive)->finish(index, generation, std::move(result));
        });
        // The queue is gone, so not even m_pumping may be touched.
        if (guard.expired())
            return;
    }
    m_pumping = false;
}

void PanChunkQueue::finish(std::int64_t index, std::uint64_t generation, Result result)
{
    // An answer asked before reset() belongs to another query.
    if (generation != m_generation || !m_inFlight.contains(index))
        return;
    m_inFlight.remove(index);
    // An empty list is still an answer and is adopted; only a missing one counts as failed.
    if (result.frames) {
        m_buffer->adopt(index, *result.frames);
        if (const std::optional<PanChunkSpan> range = coveringRange(); range && m_view) {
            // Chunks outside the covering range go first; when the range
            // alone is over the cap, those outside the view itself too.
            m_buffer->evictOverCap(m_view->first, m_view->second, range->startMs, range->endMs);
            // Does nothing when the first pass was enough. Floor and ceiling widen the view to
            // whole milliseconds, so a chunk it only partly touches is kept.
            m_buffer->evictOverCap(m_view->first, m_view->second, roundRecorderMs(std::floor(m_view->first)),
                                   roundRecorderMs(std::ceil(m_view->second)));
        }
    } else {
        m_failed.insert(index);
        m_lastError = result.error;
    }
    const std::weak_ptr<PanChunkQueue *> guard = m_self;
    pump();
    if (guard.expired() || !m_onChanged)
        return;
    // Copied, as the callback may replace itself or end the queue while it runs.
    const std::function<void()> onChanged = m_onChanged;
    onChanged();
}

namespace {

using PanFetchChunk = decltype(RecorderPanSource::fetchChunk);

// Takes its arguments by value, because they must live in the coroutine across the wait, after the
// caller has returned.
QCoro::Task<> panFetchOne(PanFetchChunk fetch, std::int64_t index, PanChunkSpan request, std::int64_t bucketMs,
                          PanChunkQueue::Done done)
{
    PanChunkQueue::Result result;
    try {
        QList<DataFrame> frames = co_await fetch(index, request.startMs, request.endMs, bucketMs);
        result.frames = std::move(frames);
    } catch (const std::exception &error) {
        result.error = QString::fromUtf8(error.what());
    } catch (...) {
        // Left without frames: the generic text below.
    }
    if (!result.frames && result.error.isEmpty())
        result.error = QStringLiteral("The chunk could not be loaded.");
    // Outside the try block, so an exception from the callback is not taken for a failed load.
    // Success and failure both arrive here.
    done(std::move(result));
}

} // namespace

PanChunkQueue::StartFetch panChunkFetcherOf(const RecorderPanSource &source)
{
    // Only the function is copied, so the source need not outlive the fetcher.
    PanFetchChunk fetch = source.fetchChunk;
    return [fetch](std::int64_t index, PanChunkSpan request, std::int64_t bucketMs, PanChunkQueue::Done done) {
        if (!fetch) {
            done({std::nullopt, QStringLiteral("This panel cannot load older data.")});
            return;
        }
        fireAndForget(panFetchOne(fetch, index, request, bucketMs, std::move(done)), QStringLiteral("recorder chunk"));
    };
}

} // namespace korvo
