#pragma once
// What the full-screen recorder holds while it is open: the pens the tile
// showed, the pens hidden by the user, the comparison tracks, and, for a
// pannable panel, the floor of its data, the pan buffer and the chunk
// fetches around the view. Fetches go through a PanChunkQueue (a few at a
// time, nearest to the view first); a chunk that failed is not asked for
// again during the visit. Everything is dropped on close(), and answers
// that arrive later change nothing. Plain C++: the owner is told of each
// change through the callback.

#include "rendering/panels/recorder/recordertrendrules.h"
#include "rendering/recorder/panchunkqueue.h"
#include "rendering/recorder/recorderlayout.h"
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

// The screen's configuration: what the tile handed over when tapped.
using RecorderFullscreen = RecorderFullscreenRequest;

class RecorderFullscreenState {
public:
    // The nameplate shows the comparison labels from this width on.
    static constexpr double historyNoteMinWidth = 520.0;

    // `fetch` starts one chunk fetch; the pan source's own when empty.
    explicit RecorderFullscreenState(RecorderFullscreen config, PanChunkQueue::StartFetch fetch = {},
                                     int maxInFlight = PanChunkQueue::defaultMaxInFlight);
    ~RecorderFullscreenState();
    RecorderFullscreenState(const RecorderFullscreenState &) = delete;
    RecorderFullscreenState &operator=(const RecorderFullscreenState &) = delete;

    // Called after every change the screen shows.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    // The appearance changed: the tile's pens and the fetched ones are mapped
    // again in its colours, with the tile's mapping. Hidden pens, chunks,
    // comparison tracks and the window stay. Returns whether the pens changed.
    bool restyle(const ds::FernloColors &colors);

    // Starts the history load and the floor's resolution.
    void start();
    // Drops the buffer and everything fetched; later answers change nothing.
    void close();
    [[nodiscard]] bool isOpen() const { return m_open; }

    // The feed's query changed under the screen: what it holds stays, and
    // nothing more is fetched, so no chunk of another query is stitched in.
    void stopFetching();
    [[nodiscard]] bool fetchingStopped() const { return m_stopped; }
    // The history feed's query changed: a load still running is dropped.
    void historyQueryChanged();

    [[nodiscard]] const RecorderFullscreen &config() const { return m_config; }
    [[nodiscard]] bool hasPanSource() const { return m_config.panSource.has_value(); }

    // History.
    [[nodiscard]] bool historyLoading() const { return m_historyLoading; }
    [[nodiscard]] bool historyFailed() const { return m_historyFailed; }
    [[nodiscard]] const QList<RecorderHistoryTrack> &history() const { return m_history; }
    // None, "history…", "history unavailable" or "vs 30d · 1y" (from 520 px).
    [[nodiscard]] std::optional<QString> historyNote(double width) const;

    // Panning.
    [[nodiscard]] std::optional<std::int64_t> floorMs() const { return m_floorMs; }
    // The floor when known, else the start of the seed window.
    [[nodiscard]] std::optional<std::int64_t> effectiveFloorMs() const;
    // The pan limits with the buffer's coverage (creating the buffer); none
    // without pan source or effective floor, or when the floor is not before the end.
    [[nodiscard]] std::optional<PanDomain> domain();
    // The earliest and latest sample time of the tile's pens; none unless latest > earliest.
    [[nodiscard]] const std::optional<RecorderViewWindow> &seedWindow() const { return m_seedWindow; }
    // The chart reports the window it shows.
    void onViewWindow(double startMs, double endMs);
    [[nodiscard]] const std::optional<RecorderViewWindow> &lastWindow() const { return m_lastWindow; }
    [[nodiscard]] std::optional<std::pair<std::int64_t, std::int64_t>> covering() const { return m_covering; }
    [[nodiscard]] std::shared_ptr<const PanBuffer> buffer() const { return m_buffer; }
    [[nodiscard]] QSet<std::int64_t> inFlight() const;
    [[nodiscard]] QSet<std::int64_t> failed() const;
    [[nodiscard]] const std::optional<QList<RecorderSeries>> &materialised() const { return m_materialised; }

    // Pens.
    // The indices of the pens that are not setpoint series.
    [[nodiscard]] const QList<int> &penIndices() const { return m_penIndices; }
    [[nodiscard]] const QSet<int> &hidden() const { return m_hidden; }
    [[nodiscard]] bool isHidden(int index) const { return m_hidden.contains(index); }
    // Shows a hidden pen, hides a shown one unless it is the last one shown.
    // Returns whether anything changed.
    bool toggle(int index);
    // The fetched pens (the tile's until a chunk lands), hidden ones by
    // label and place among the pens of that label.
    [[nodiscard]] QList<RecorderSeries> shownPens() const;
    // The pen rack shows with more than three pens besides setpoint series.
    [[nodiscard]] bool rackShown() const { return m_penIndices.size() > 3; }
    // The first pen that is not a setpoint series, else the first; null without pens.
    [[nodiscard]] const RecorderSeries *currentPen() const;

private:
    [[nodiscard]] bool canPan() const;
    void ensureBuffer();
    void applyLimits();
    void materialise();
    void changed();
    void historyDone(std::optional<QList<RecorderHistoryTrack>> tracks);
    void floorDone(std::optional<std::int64_t> floorMs);

    RecorderFullscreen m_config;
    PanChunkQueue::StartFetch m_fetch;
    int m_maxInFlight;
    std::function<void()> m_onChanged;
    bool m_open = true;
    bool m_stopped = false;

    QList<int> m_penIndices;
    QSet<int> m_hidden;
    QList<RecorderHistoryTrack> m_history;
    bool m_historyLoading = false;
    bool m_historyFailed = false;
    std::uint64_t m_historyGeneration = 0;

    std::shared_ptr<PanBuffer> m_buffer;
    std::unique_ptr<PanChunkQueue> m_queue;
    std::optional<std::int64_t> m_floorMs;
    std::optional<QList<RecorderSeries>> m_materialised;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_covering;
    std::optional<RecorderViewWindow> m_lastWindow;
    std::optional<RecorderViewWindow> m_seedWindow;

    // Cleared on close and destruction, so the answers of loads still
    // running find nothing to change.
    std::shared_ptr<RecorderFullscreenState *> m_self;
};

} // namespace korvo
