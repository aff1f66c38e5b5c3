#include "rendering/panels/recorder/recorderfullscreenstate.h"

#include "core/kernel/async.h"

#include <QCoroTask>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// ±2^53 ms: every real instant, far from overflow when a chunk is added.
constexpr std::int64_t timeBound = std::int64_t(1) << 53;

std::int64_t boundedMs(double ms) { return std::clamp(roundRecorderMs(ms), -timeBound, timeBound); }

using Self = std::weak_ptr<RecorderFullscreenState *>;

RecorderFullscreenState *alive(const Self &self)
{
    const std::shared_ptr<RecorderFullscreenState *> held = self.lock();
    return held ? *held : nullptr;
}

QCoro::Task<> loadHistory(RecorderHistoryTrackLoader loader, Self self,
                          std::function<void(RecorderFullscreenState *, std::optional<QList<RecorderHistoryTrack>>)> done)
{
    std::optional<QList<RecorderHistoryTrack>> tracks;
    try {
        QList<RecorderHistoryTrack> loaded = co_await loader();
        tracks = std::move(loaded);
    } catch (...) {
        // Shown as "history unavailable".
    }
    if (RecorderFullscreenState *state = alive(self))
        done(state, std::move(tracks));
}

QCoro::Task<> resolveFloor(std::function<QCoro::Task<std::int64_t>()> floor, Self self,
                           std::function<void(RecorderFullscreenState *, std::optional<std::int64_t>)> done)
{
    std::optional<std::int64_t> floorMs;
    try {
        const std::int64_t resolved = co_await floor();
        floorMs = resolved;
    } catch (...) {
        // A failing floor is silent: the seed's start serves instead.
    }
    if (RecorderFullscreenState *state = alive(self))
        done(state, floorMs);
}

std::optional<RecorderViewWindow> seedWindowOf(const QList<RecorderSeries> &pens)
{
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    std::int64_t latest = std::numeric_limits<std::int64_t>::min();
    for (const RecorderSeries &pen : pens) {
        for (const RecorderPoint &point : pen.points) {
            earliest = std::min(earliest, point.timeMs);
            latest = std::max(latest, point.timeMs);
        }
    }
    if (latest <= earliest)
        return std::nullopt;
    return RecorderViewWindow{double(earliest), double(latest)};
}

} // namespace

RecorderFullscreenState::RecorderFullscreenState(RecorderFullscreen config, PanChunkQueue::StartFetch fetch,
                                                 int maxInFlight)
    : m_config(std::move(config))
    , m_fetch(std::move(fetch))
    , m_maxInFlight(maxInFlight)
    , m_seedWindow(seedWindowOf(m_config.series))
    , m_self(std::make_shared<RecorderFullscreenState *>(this))
{
    for (int i = 0; i < m_config.series.size(); ++i) {
        if (!m_config.series.at(i).isSetpoint)
            m_penIndices.append(i);
    }
    if (m_config.panSource && !m_fetch)
        m_fetch = panChunkFetcherOf(*m_config.panSource);
}

RecorderFullscreenState::~RecorderFullscreenState() { *m_self = nullptr; }

void RecorderFullscreenState::start()
{
    if (!m_open)
        return;
    const Self self = m_self;
    if (m_config.historyLoader) {
        m_historyLoading = true;
        const std::uint64_t generation = m_historyGeneration;
        fireAndForget(loadHistory(m_config.historyLoader, self,
                                  [generation](RecorderFullscreenState *state,
                                               std::optional<QList<RecorderHistoryTrack>> tracks) {
                                      if (state->m_historyGeneration == generation)
                                          state->historyDone(std::move(tracks));
                                  }),
                      u"recorder history"_s);
    }
    if (m_config.panSource && m_config.panSource->floor) {
        fireAndForget(resolveFloor(m_config.panSource->floor, self,
                                   [](RecorderFullscreenState *state, std::optional<std::int64_t> floorMs) {
                                       state->floorDone(floorMs);
                                   }),
                      u"recorder floor"_s);
    }
}

bool RecorderFullscreenState::restyle(const ds::FernloColors &colors)
{
    if (!m_open || !m_config.maker)
        return false;
    const RecorderPenMaker maker = m_config.maker->restyled(colors);
    if (maker == *m_config.maker)
        return false;
    QList<RecorderSeries> series = maker.pensOf(m_config.frames);
    // Hidden pens and the rack go by index: the same frames give the same pens.
    const bool samePens = std::equal(series.cbegin(), series.cend(), m_config.series.cbegin(), m_config.series.cend(),
                                     [](const RecorderSeries &a, const RecorderSeries &b) {
                                         return a.label == b.label && a.isSetpoint == b.isSetpoint;
                                     });
    if (!samePens)
        return false;
    m_config.maker = maker;
    m_config.series = std::move(series);
    if (m_config.panSource) {
        m_config.panSource->materialise = [maker](const QList<DataFrame> &frames) { return maker.pensOf(frames); };
        materialise();
    }
    changed();
    return true;
}

void RecorderFullscreenState::close()
{
    if (!m_open)
        return;
    m_open = false;
    // The queue's answers still on their way find it gone.
    m_queue.reset();
    m_buffer.reset();
    m_materialised.reset();
    m_covering.reset();
    m_lastWindow.reset();
    m_historyLoading = false;
    *m_self = nullptr;
}

void RecorderFullscreenState::stopFetching()
{
    if (m_stopped || !m_open)
        return;
    m_stopped = true;
    // The held chunks stay; fetches still out may carry either query, so
    // their answers are dropped (their ground shows as not fetched), and
    // without new limits or views the queue starts nothing more.
    if (m_queue)
        m_queue->reset(m_buffer);
    changed();
}

void RecorderFullscreenState::historyQueryChanged()
{
    if (!m_historyLoading || !m_open)
        return;
    // Tracks already loaded belong to the pens shown; a load still running
    // may answer for the new query, so its answer is dropped.
    ++m_historyGeneration;
    m_historyLoading = false;
    m_historyFailed = true;
    changed();
}

void RecorderFullscreenState::historyDone(std::optional<QList<RecorderHistoryTrack>> tracks)
{
    m_historyLoading = false;
    if (tracks)
        m_history = std::move(*tracks);
    else
        m_historyFailed = true;
    changed();
}

void RecorderFullscreenState::floorDone(std::optional<std::int64_t> floorMs)
{
    if (!floorMs)
        return;
    m_floorMs = floorMs;
    applyLimits();
    if (m_lastWindow)
        onViewWindow(m_lastWindow->startMs, m_lastWindow->endMs);
    changed();
}

std::optional<QString> RecorderFullscreenState::historyNote(double width) const
{
    if (!m_config.historyLoader)
        return std::nullopt;
    if (m_historyLoading)
        return u"history…"_s;
    if (m_historyFailed)
        return u"history unavailable"_s;
    if (m_history.isEmpty() || !(width >= historyNoteMinWidth))
        return std::nullopt;
    QStringList labels;
    for (const RecorderHistoryTrack &track : m_history)
        labels.append(track.label);
    return u"vs "_s + labels.join(u" · "_s);
}

std::optional<std::int64_t> RecorderFullscreenState::effectiveFloorMs() const
{
    const std::optional<std::int64_t> seedStart =
        m_seedWindow ? std::optional(roundRecorderMs(m_seedWindow->startMs)) : std::nullopt;
    // The floor is a week past the earliest weekly bucket, so it may lie
    // after samples the tile showed: the view still reaches those.
    if (m_floorMs && seedStart)
        return std::min(*m_floorMs, *seedStart);
    return m_floorMs ? m_floorMs : seedStart;
}

bool RecorderFullscreenState::canPan() const
{
    // An invalid grid (a bucket spacing out of any real range) cannot be chunked.
    return m_open && m_config.panSource && m_config.panSource->geometry.isValid();
}

void RecorderFullscreenState::ensureBuffer()
{
    if (m_buffer || !canPan())
        return;
    m_buffer = std::make_shared<PanBuffer>(m_config.panSource->geometry);
    // The tile's own samples are ground the chart has from the start: its
    // line is drawn whole before, and without, any fetched chunk.
    if (m_seedWindow && !m_config.frames.isEmpty())
        m_buffer->seed(m_config.frames, roundRecorderMs(m_seedWindow->startMs),
                       roundRecorderMs(m_seedWindow->endMs) + 1);
    m_queue = std::make_unique<PanChunkQueue>(m_buffer, m_fetch, m_maxInFlight);
    m_queue->setOnChanged([this] {
        materialise();
        changed();
    });
    applyLimits();
}

void RecorderFullscreenState::applyLimits()
{
    if (!m_queue || m_stopped)
        return;
    const std::optional<std::int64_t> floor = effectiveFloorMs();
    // Without a floor before the end, the queue has no limits and fetches nothing.
    m_queue->setLimits(floor.value_or(0), floor ? m_config.panSource->endMs : 0);
}

std::optional<PanDomain> RecorderFullscreenState::domain()
{
    if (!canPan())
        return std::nullopt;
    const std::optional<std::int64_t> floor = effectiveFloorMs();
    if (!floor || *floor >= m_config.panSource->endMs)
        return std::nullopt;
    ensureBuffer();
    return PanDomain{double(*floor), double(m_config.panSource->endMs), m_buffer->sharedGround()};
}

void RecorderFullscreenState::onViewWindow(double startMs, double endMs)
{
    if (!canPan() || !std::isfinite(startMs) || !std::isfinite(endMs))
        return;
    m_lastWindow = RecorderViewWindow{startMs, endMs};
    ensureBuffer();
    const PanChunkGeometry &geometry = m_config.panSource->geometry;
    const std::int64_t length = geometry.chunkLengthMs();
    const std::pair<std::int64_t, std::int64_t> covering{geometry.chunkIndexAt(boundedMs(startMs) - length),
                                                         geometry.chunkIndexAt(boundedMs(endMs) + length)};
    if (covering != m_covering) {
        m_covering = covering;
        materialise();
        changed();
    }
    // The queue clamps the reach into [floor, end] and fetches what is missing.
    if (!m_stopped)
        m_queue->setView(startMs, endMs);
}

void RecorderFullscreenState::materialise()
{
    if (!m_buffer || !m_config.panSource || !m_lastWindow)
        return;
    const std::int64_t length = m_config.panSource->geometry.chunkLengthMs();
    // A chunk reaching past the range's end holds samples the view can never
    // reach: left out, so the pens end where the domain does.
    const QList<DataFrame> frames = PanBuffer::framesUntil(
        m_buffer->framesFor(boundedMs(m_lastWindow->startMs) - length, boundedMs(m_lastWindow->endMs) + length),
        m_config.panSource->endMs);
    if (frames.isEmpty() || !m_config.panSource->materialise)
        m_materialised.reset();
    else
        m_materialised = m_config.panSource->materialise(frames);
}

QSet<std::int64_t> RecorderFullscreenState::inFlight() const { return m_queue ? m_queue->inFlight() : QSet<std::int64_t>{}; }

QSet<std::int64_t> RecorderFullscreenState::failed() const { return m_queue ? m_queue->failed() : QSet<std::int64_t>{}; }

bool RecorderFullscreenState::toggle(int index)
{
    if (!m_penIndices.contains(index))
        return false;
    if (m_hidden.remove(index)) {
        changed();
        return true;
    }
    if (m_penIndices.size() - m_hidden.size() <= 1)
        return false;
    m_hidden.insert(index);
    changed();
    return true;
}

QList<RecorderSeries> RecorderFullscreenState::shownPens() const
{
    // A pen is known by its label and which pen of that label it is: two
    // fields may share a display name ("value"), and the mapping keeps their
    // order, so the key carries over to the pens built from fetched chunks.
    const auto keysOf = [](const QList<RecorderSeries> &pens) {
        QList<std::pair<QString, int>> keys;
        QHash<QString, int> seen;
        keys.reserve(pens.size());
        for (const RecorderSeries &pen : pens)
            keys.append({pen.label, seen[pen.label]++});
        return keys;
    };
    const QList<std::pair<QString, int>> tileKeys = keysOf(m_config.series);
    QSet<std::pair<QString, int>> hiddenKeys;
    for (const int index : m_hidden) {
        if (index >= 0 && index < tileKeys.size())
            hiddenKeys.insert(tileKeys.at(index));
    }
    QList<RecorderSeries> pens = m_materialised ? *m_materialised : m_config.series;
    const QList<std::pair<QString, int>> keys = keysOf(pens);
    for (qsizetype i = 0; i < pens.size(); ++i)
        pens[i].visible = !hiddenKeys.contains(keys.at(i));
    return pens;
}

const RecorderSeries *RecorderFullscreenState::currentPen() const
{
    if (m_config.series.isEmpty())
        return nullptr;
    if (!m_penIndices.isEmpty())
        return &m_config.series.at(m_penIndices.front());
    return &m_config.series.front();
}

void RecorderFullscreenState::changed()
{
    if (m_open && m_onChanged)
        m_onChanged();
}

} // namespace korvo
