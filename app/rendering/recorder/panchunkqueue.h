#pragma once
// Fetches the history chunks around a recorder's view into its pan buffer,
// a few at a time: at most `maxInFlight` fetches run, the chunks nearest to
// the view start first, queued chunks that leave the covering range (the
// view widened by one chunk on each side, within the pan limits) are
// dropped, and after each adoption the buffer is brought back under its
// memory cap as far as the chunks of the view itself allow. A chunk whose fetch failed is not asked for again until
// retryFailed(). Plain C++: the fetch is a callback, so that anything (a
// coroutine, a test) can run it; completions after reset() or after the
// queue is gone change nothing.

#include "data/sitedata/frames/dataframe.h"
#include "rendering/recorder/panbuffer.h"
#include "rendering/recorder/recorderpansource.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace korvo {

class PanChunkQueue {
public:
    static constexpr int defaultMaxInFlight = 4;
    // The covering range is cut to this many chunks around the view's centre
    // (a view zoomed out over years of fine buckets would otherwise plan
    // millions of fetches).
    static constexpr std::int64_t maxCoveringChunks = 512;

    // Called once per started fetch with the frames, or with an error text.
    struct Result {
        std::optional<QList<DataFrame>> frames;
        QString error;
    };
    using Done = std::function<void(Result)>;
    // Starts one fetch of a chunk's request span; calls `done` once, later or at once.
    using StartFetch = std::function<void(std::int64_t index, PanChunkSpan request, std::int64_t bucketMs, Done done)>;

    PanChunkQueue(std::shared_ptr<PanBuffer> buffer, StartFetch start, int maxInFlight = defaultMaxInFlight);
    ~PanChunkQueue();
    PanChunkQueue(const PanChunkQueue &) = delete;
    PanChunkQueue &operator=(const PanChunkQueue &) = delete;

    // The pan limits: nothing before floorMs or at or after endMs is
    // fetched. Without limits nothing is fetched.
    void setLimits(std::int64_t floorMs, std::int64_t endMs);
    // The view the user looks at; re-plans the queue and starts fetches.
    void setView(double viewStartMs, double viewEndMs);
    // Asks again for the chunks whose fetch failed.
    void retryFailed();
    // Starts over on `buffer` (an empty one of the same geometry and cap
    // when null): forgets the queue, the failures and the fetches in flight,
    // whose answers are then ignored; for a changed query or range, whose
    // chunks must not mix with the old ones. Keeps the view and the limits
    // but starts nothing until the next setLimits or setView.
    void reset(std::shared_ptr<PanBuffer> buffer = nullptr);

    // Called after every adoption, failure or eviction.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    [[nodiscard]] const std::shared_ptr<PanBuffer> &buffer() const { return m_buffer; }
    [[nodiscard]] QList<std::int64_t> queued() const { return m_queue; }
    [[nodiscard]] QSet<std::int64_t> inFlight() const { return m_inFlight; }
    [[nodiscard]] QSet<std::int64_t> failed() const { return m_failed; }
    // The error text of the last failed fetch; empty when none failed.
    [[nodiscard]] const QString &lastError() const { return m_lastError; }
    // The first and last chunk index around the last view, or none.
    [[nodiscard]] std::optional<std::pair<std::int64_t, std::int64_t>> covering() const { return m_covering; }
    // The epoch ms range the covering chunks are fetched over (the view
    // widened by one chunk each side, clamped into the limits), or none.
    [[nodiscard]] std::optional<PanChunkSpan> coveringRange() const;

private:
    void plan();
    void pump();
    void finish(std::int64_t index, std::uint64_t generation, Result result);

    std::shared_ptr<PanBuffer> m_buffer;
    StartFetch m_start;
    int m_maxInFlight;
    std::function<void()> m_onChanged;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_limits;
    std::optional<std::pair<double, double>> m_view;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_covering;
    QList<std::int64_t> m_queue;
    QSet<std::int64_t> m_inFlight;
    QSet<std::int64_t> m_failed;
    QString m_lastError;
    std::uint64_t m_generation = 0;
    bool m_pumping = false;
    // Cleared when the queue goes, so late completions do nothing.
    std::shared_ptr<PanChunkQueue *> m_self;
};

// A fetch for the queue that runs the pan source's chunk fetch as a
// coroutine nobody awaits; its failure becomes the result's error text.
[[nodiscard]] PanChunkQueue::StartFetch panChunkFetcherOf(const RecorderPanSource &source);

} // namespace korvo
