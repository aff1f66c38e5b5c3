/*
 * Decides whether a panel gets recorder feeds, and runs the fetches behind its history and its
 * panning. A spec made at tile build time fixes the dashboard and panel, while each run takes the
 * window, data source and variable values fresh through a TileFeedReader. Each coroutine follows
 * the same order: read the inputs, copy the spec's parts into locals, start the fetch, then await
 * it. The signal queryChanged goes out when a new spec differs in dashboard or panel, or when the
 * reader meets changed variable values.
 */
#include "dashboard_state/tilerecorderfeeds.h"

#include "core/errors/stateerror.h"
#include "dashboard_state/panelkinds.h"
#include "data/sitedata/pipeline/korvopan.h"
#include "data/sitedata/pipeline/korvoquerydata.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/timewindow/timerangenotifier.h"

using namespace Qt::StringLiterals;

namespace korvo {

std::optional<TileRecorderFeedSpec> tileRecorderFeedSpec(Ref &ref, const SiteDashboardKey &key, const Panel &panel,
                                                         const TimeRange &range)
{
    if (panelKindOf(panel).renderer != PanelRenderer::recorder || !panel.korvo)
        return std::nullopt;
    // Watched only after the panel itself qualifies, so other panels take no dependency on the
    // dashboard here.
    const AsyncValue<CachedData<Dashboard>> state = ref.watch(dashboardProvider(key));
    const CachedData<Dashboard> *loaded = state.valueOrNull();
    if (!loaded || !loaded->data.korvo || loaded->data.korvo->queries.isEmpty())
        return std::nullopt;
    TileRecorderFeedSpec spec{loaded->data, panel, false, range.to.toMSecsSinceEpoch()};
    // The first query with the binding's id decides. If none matches, pannable stays false and the
    // spec is still returned, which gives the tile a history loader but no pan feed.
    for (const KorvoQuery &query : loaded->data.korvo->queries) {
        if (query.id == panel.korvo->query) {
            spec.pannable = isPannableKorvoQuery(query);
            break;
        }
    }
    return spec;
}

void TileFeedReader::Seen::see(const TemplateValues &now)
{
    // Only a real change counts: a rebuild with the same values changes no query.
    if (now == values)
        return;
    // Stored before the callback runs, so a callback that leads back here with the same values
    // finds them equal and does not fire again.
    values = now;
    if (changed)
        changed();
}

TileFeedReader::TileFeedReader(ProviderContainer &container, SiteDashboardKey key,
                               std::function<void()> valuesChanged)
    : m_container(&container)
    , m_key(std::move(key))
    , m_seen(std::make_shared<Seen>())
{
    try {
        m_seen->values = container.read(variableStateProvider(m_key));
    } catch (...) {
        // None yet: the first values that come count as a change.
    }
    // Set after the starting values are stored, so those are the baseline and are not announced as
    // a change.
    m_seen->changed = std::move(valuesChanged);
    const auto ignore = [](const std::exception_ptr &) {};
    // The callback is empty because the subscription itself is what matters: it holds the window
    // provider, and read() uses it to tell whether the container is still open.
    m_window = container.listen(timeRangeProvider, [](const TimeRange &) {}, ignore);
    m_values = container.listen(
        variableStateProvider(m_key), [seen = m_seen](const TemplateValues &values) { seen->see(values); }, ignore);
}

// The container is held by a plain pointer, so the subscription check has to come before any use
// of it.
TileFeedReader::Inputs TileFeedReader::read() const
{
    // Closed with the container that made them.
    if (!m_window.isActive())
        throw StateError(u"the panel's dashboard is no longer open"_s);
    Inputs inputs{korvoDatasource(m_key.slug), m_container->read(siteDataSourceProvider(m_key.slug)),
                  m_container->read(timeRangeProvider), m_container->read(variableStateProvider(m_key))};
    // Values changed since the listener last ran: told before this run fetches.
    m_seen->see(inputs.values);
    return inputs;
}

TileHistoryLoader::TileHistoryLoader(ProviderContainer &container, SiteDashboardKey key, TileRecorderFeedSpec spec,
                                     QObject *parent)
    : RecorderHistoryLoader(parent)
    , m_reader(container, std::move(key), [this] { Q_EMIT queryChanged(); })
    , m_spec(std::move(spec))
{
}

void TileHistoryLoader::setSpec(TileRecorderFeedSpec spec)
{
    // Compared before the move below overwrites the old spec, and signalled after it, so a handler
    // calling spec() gets the new one. A rebuild that only moves endMs from 1000 to 2000 is stored
    // silently.
    const bool changed = spec.dashboard != m_spec.dashboard || spec.panel != m_spec.panel;
    m_spec = std::move(spec);
    if (changed)
        Q_EMIT queryChanged();
}

QCoro::Task<QList<RecorderHistoryFrames>> TileHistoryLoader::load()
{
    // Everything is read before the first await; after it only locals are used.
    TileFeedReader::Inputs inputs = m_reader.read();
    Dashboard dashboard = m_spec.dashboard;
    Panel panel = m_spec.panel;
    QCoro::Task<QList<KorvoHistoryTrack>> fetch =
        fetchKorvoHistory(std::move(dashboard), std::move(inputs.datasource), std::move(panel), inputs.window,
                          std::move(inputs.source), std::move(inputs.values));
    const QList<KorvoHistoryTrack> tracks = co_await std::move(fetch);
    QList<RecorderHistoryFrames> out;
    out.reserve(tracks.size());
    // One entry per track, in the order fetched; no tracks gives an empty list.
    for (const KorvoHistoryTrack &track : tracks)
        out.append(RecorderHistoryFrames{track.label, track.shift, track.frames});
    co_return out;
}

TilePanFeed::TilePanFeed(ProviderContainer &container, SiteDashboardKey key, TileRecorderFeedSpec spec,
                         QObject *parent)
    : RecorderPanFeed(parent)
    , m_reader(container, std::move(key), [this] { Q_EMIT queryChanged(); })
    , m_spec(std::move(spec))
{
}

void TilePanFeed::setSpec(TileRecorderFeedSpec spec)
{
    // The end is left out of the comparison, so endMs() can move on without a signal.
    const bool changed = spec.dashboard != m_spec.dashboard || spec.panel != m_spec.panel;
    m_spec = std::move(spec);
    if (changed)
        Q_EMIT queryChanged();
}

QCoro::Task<qint64> TilePanFeed::floor()
{
    TileFeedReader::Inputs inputs = m_reader.read();
    Dashboard dashboard = m_spec.dashboard;
    Panel panel = m_spec.panel;
    // Only the window's end bounds this question; its start is not passed on.
    const QDateTime end = inputs.window.to;
    QCoro::Task<qint64> fetch = fetchKorvoFloorMs(std::move(dashboard), std::move(inputs.datasource), end,
                                                  std::move(panel), std::move(inputs.source), std::move(inputs.values));
    const qint64 floorMs = co_await std::move(fetch);
    co_return floorMs;
}

QCoro::Task<QList<DataFrame>> TilePanFeed::fetchChunk(qint64 chunkIndex, qint64 startMs, qint64 endMs,
                                                      qint64 bucketMs)
{
    // The start and end times alone say what to fetch.
    Q_UNUSED(chunkIndex);
    // The window read here goes unused, since a chunk's range comes from the caller; the source
    // and variable values are what this run needs.
    TileFeedReader::Inputs inputs = m_reader.read();
    Dashboard dashboard = m_spec.dashboard;
    Panel panel = m_spec.panel;
    QCoro::Task<std::optional<KorvoPanChunk>> fetch =
        fetchKorvoPanChunk(std::move(dashboard), std::move(inputs.datasource), startMs, endMs, bucketMs,
                           std::move(panel), std::move(inputs.source), std::move(inputs.values));
    const std::optional<KorvoPanChunk> chunk = co_await std::move(fetch);
    // No chunk becomes an empty list, which the caller cannot tell from a chunk without frames. A
    // failed fetch still throws out of the await.
    if (!chunk)
        co_return QList<DataFrame>{};
    QList<DataFrame> frames = chunk->frames;
    co_return frames;
}

} // namespace korvo

#include "moc_tilerecorderfeeds.cpp"
