#pragma once
// The history loader and pan feed a dashboard tile gives a "timeseries"
// panel bound to a consolidated query. What they are made of (the dashboard,
// the panel, the window's end) is fixed when the tile builds; the window,
// the site's data source and the variable values are read when they run.
// The tile owns both and keeps them while it shows the same panel, so that a
// view holding them goes on fetching across the tile's rebuilds. A fetch that
// runs when its feed goes ends on its own: after its first await it touches
// nothing of the feed.

#include "core/kernel/container.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/datasourceprovider.h"
#include "data/timewindow/timerange.h"
#include "rendering/panels/recorderfeeds.h"

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

// What the tile's feeds are made of at one build.
struct TileRecorderFeedSpec {
    // The loaded dashboard, holding a consolidated spec with a query.
    Dashboard dashboard;
    // The panel after interpolation, bound to a consolidated query.
    Panel panel;
    // The binding's query can be panned: a pan feed too.
    bool pannable = false;
    // The end of the window at the build, in ms since the epoch.
    qint64 endMs = 0;

    friend bool operator==(const TileRecorderFeedSpec &, const TileRecorderFeedSpec &) = default;
};

// For a "timeseries" panel with a consolidated binding on a loaded dashboard
// whose spec holds a query (watched): the history loader; the pan feed too
// when the spec's query of the binding's id is pannable. None otherwise.
[[nodiscard]] std::optional<TileRecorderFeedSpec> tileRecorderFeedSpec(Ref &ref, const SiteDashboardKey &key,
                                                                       const Panel &panel, const TimeRange &range);

// What a feed reads of the container when it runs.
class TileFeedReader {
public:
    // Keeps the window and the dashboard's variable values alive while the
    // feed lives, so that a run reads the ones the page shows;
    // `valuesChanged` is called when a variable value changes, at the latest
    // when a run reads the new ones (before it fetches anything).
    TileFeedReader(ProviderContainer &container, SiteDashboardKey key, std::function<void()> valuesChanged = {});

    struct Inputs {
        DataSourceRef datasource;
        std::shared_ptr<DataSourceProvider> source;
        TimeRange window;
        TemplateValues values;
    };
    // Fails with StateError once the container has gone.
    [[nodiscard]] Inputs read() const;

private:
    ProviderContainer *m_container;
    SiteDashboardKey m_key;
    // Shared with the listener, which may outlive a moved reader.
    struct Seen {
        TemplateValues values;
        std::function<void()> changed;
        void see(const TemplateValues &now);
    };
    std::shared_ptr<Seen> m_seen;
    Subscription m_window;
    Subscription m_values;
};

class TileHistoryLoader final : public RecorderHistoryLoader {
    Q_OBJECT
public:
    TileHistoryLoader(ProviderContainer &container, SiteDashboardKey key, TileRecorderFeedSpec spec,
                      QObject *parent = nullptr);

    // Emits queryChanged when the dashboard or the panel changed.
    void setSpec(TileRecorderFeedSpec spec);
    [[nodiscard]] const TileRecorderFeedSpec &spec() const { return m_spec; }

    // The panel's query over the current window moved back 30 days, 6 and 12
    // months, one entry per window with data; fails as the query fails.
    [[nodiscard]] QCoro::Task<QList<RecorderHistoryFrames>> load() override;

private:
    TileFeedReader m_reader;
    TileRecorderFeedSpec m_spec;
};

class TilePanFeed final : public RecorderPanFeed {
    Q_OBJECT
public:
    TilePanFeed(ProviderContainer &container, SiteDashboardKey key, TileRecorderFeedSpec spec,
                QObject *parent = nullptr);

    // Emits queryChanged when the dashboard or the panel changed; a new end
    // alone changes no chunk.
    void setSpec(TileRecorderFeedSpec spec);
    [[nodiscard]] const TileRecorderFeedSpec &spec() const { return m_spec; }

    // The window's end at the tile's latest build: a view that must hold it
    // steady copies it when it opens.
    [[nodiscard]] qint64 endMs() const override { return m_spec.endMs; }
    // Asked with the current window's end.
    [[nodiscard]] QCoro::Task<qint64> floor() override;
    [[nodiscard]] QCoro::Task<QList<DataFrame>> fetchChunk(qint64 chunkIndex, qint64 startMs, qint64 endMs,
                                                           qint64 bucketMs) override;

private:
    TileFeedReader m_reader;
    TileRecorderFeedSpec m_spec;
};

} // namespace korvo
