/*
 * Reads a tile's legend, empty text and pan bucket from its panel and pens, and builds the
 * functions through which the full-screen recorder loads more data. Those functions hold a guarded
 * pointer to the tile's feed, so they may outlive it; the coroutines behind them test the pointer
 * when called and throw StateError once the feed is gone. Comparison tracks and panned chunks both
 * become pens through RecorderPenMaker::pensOf(), which keeps them in the tile's style.
 */
#include "rendering/panels/recorder/recordertrendrules.h"

#include "core/errors/stateerror.h"
#include "rendering/recorder/recordermapping.h"

#include <QJsonArray>
#include <QJsonObject>

#include <unordered_map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A missing or malformed legend option becomes an empty object, so the callers' lookups find
// nothing and fall back to a visible legend without last values.
QJsonObject legendOption(const Panel &panel)
{
    const QJsonValue legend = panel.options.value(u"legend"_s);
    return legend.isObject() ? legend.toObject() : QJsonObject{};
}

// The palette behind an ambient colour set; the colour sets are told apart by value.
const ds::FernloPalette &paletteOf(const ds::FernloColors &colors)
{
    if (colors == ds::FernloColors::light())
        return ds::FernloPalette::light();
    if (colors == ds::FernloColors::highContrast())
        return ds::FernloPalette::highContrast();
    return ds::FernloPalette::dark();
}

// Must keep the same cases and the same dark fallback as paletteOf(), because of() takes the ramp
// from one and may take the theme from the other.
KorvoGrafanaTheme themeOf(const ds::FernloColors &colors)
{
    if (colors == ds::FernloColors::light())
        return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::light);
    if (colors == ds::FernloColors::highContrast())
        return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::highContrast);
    return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
}

QString goneText() { return u"The chart's tile has closed; its history can no longer be fetched."_s; }

// The parameters are taken by value so that they live in the coroutine frame across the await.
// After it only the frames and the maker are used, not the loader.
QCoro::Task<QList<RecorderHistoryTrack>> loadHistoryTracks(QPointer<RecorderHistoryLoader> loader,
                                                           RecorderPenMaker maker)
{
    if (!loader)
        throw StateError(goneText());
    const QList<RecorderHistoryFrames> windows = co_await loader->load();
    QList<RecorderHistoryTrack> tracks;
    tracks.reserve(windows.size());
    for (const RecorderHistoryFrames &window : windows) {
        RecorderHistoryTrack track;
        track.label = window.label;
        track.shift = window.shift;
        track.series = maker.pensOf(window.frames);
        tracks.append(std::move(track));
    }
    co_return tracks;
}

QCoro::Task<std::int64_t> panFloor(QPointer<RecorderPanFeed> feed)
{
    if (!feed)
        throw StateError(goneText());
    const qint64 floorMs = co_await feed->floor();
    // qint64 and std::int64_t can be distinct types of the same width, hence the explicit
    // conversion.
    co_return std::int64_t(floorMs);
}

QCoro::Task<QList<DataFrame>> panChunk(QPointer<RecorderPanFeed> feed, std::int64_t index, std::int64_t startMs,
                                       std::int64_t endMs, std::int64_t bucketMs)
{
    if (!feed)
        throw StateError(goneText());
    QList<DataFrame> frames = co_await feed->fetchChunk(index, startMs, endMs, bucketMs);
    co_return frames;
}

} // namespace

bool recorderLegendVisible(const Panel &panel, const QList<RecorderSeries> &pens)
{
    const QJsonObject legend = legendOption(panel);
    // Only a JSON false hides the legend; a missing key is undefined, which does not equal false.
    if (legend.value(u"showLegend"_s) == QJsonValue(false))
        return false;
    if (legend.value(u"displayMode"_s) == QJsonValue(u"hidden"_s))
        return false;
    return pens.size() > 1;
}

bool recorderLegendShowsLast(const Panel &panel)
{
    const QJsonValue calcs = legendOption(panel).value(u"calcs"_s);
    if (!calcs.isArray())
        return false;
    const QJsonArray list = calcs.toArray();
    return list.contains(QJsonValue(u"lastNotNull"_s)) || list.contains(QJsonValue(u"last"_s));
}

// Samples at 0, 60000, 120000, 150000 and 210000 ms have the gaps 60000, 60000, 30000 and 60000,
// so the result is 60000. Without the last sample that gap occurs only twice and there is no
// bucket.
std::optional<std::int64_t> seedBucketMs(const QList<RecorderSeries> &pens)
{
    // Each spacing's count, in the order spacings were first seen.
    std::vector<std::pair<std::int64_t, int>> counts;
    // Maps a gap to its index in counts; the map has no order of its own, so the vector keeps the
    // one that decides ties.
    std::unordered_map<std::int64_t, std::size_t> slot;
    for (const RecorderSeries &pen : pens) {
        const RecorderPoints &points = pen.points;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const std::int64_t gap = points[i].timeMs - points[i - 1].timeMs;
            // Repeated times and backward steps say nothing about the spacing. Samples without a
            // value still count, as only their times are read.
            if (gap <= 0)
                continue;
            // counts.size() is the index a new gap is about to get, so the append below must
            // follow directly for the two containers to agree.
            const auto [it, added] = slot.try_emplace(gap, counts.size());
            if (added)
                counts.emplace_back(gap, 1);
            else
                ++counts[it->second].second;
        }
    }
    if (counts.empty())
        return std::nullopt;
    std::pair<std::int64_t, int> best = counts.front();
    for (const auto &entry : counts) {
        // The strict comparison lets the earlier gap win: with 30000 seen first and 60000 equally
        // often, 30000 stays.
        if (entry.second > best.second)
            best = entry;
    }
    return best.second >= 3 ? std::optional(best.first) : std::nullopt;
}

QString recorderNoDataText(const Panel &panel)
{
    // An empty text counts as none, as in the readings: the tile is never blank.
    if (panel.fieldConfig && panel.fieldConfig->defaults.noValue && !panel.fieldConfig->defaults.noValue->isEmpty())
        return *panel.fieldConfig->defaults.noValue;
    return u"No data"_s;
}

// Samples without a value do not count, so pens made up only of gaps still lead to the no-data
// text.
bool recorderHasData(const QList<RecorderSeries> &pens)
{
    for (const RecorderSeries &pen : pens) {
        for (const RecorderPoint &point : pen.points) {
            if (point.hasValue())
                return true;
        }
    }
    return false;
}

RecorderPenMaker RecorderPenMaker::of(Panel panel, const KorvoGrafanaTheme &theme, const ds::FernloColors &colors)
{
    const ds::FernloPalette &palette = paletteOf(colors);
    // A theme of the same palette stays (the system appearance's variant).
    const KorvoGrafanaTheme styled = theme.palette() == palette ? theme : themeOf(colors);
    return RecorderPenMaker{std::move(panel), styled, recorderPenRamp(palette), colors.textPrimary};
}

RecorderPenMaker RecorderPenMaker::restyled(const ds::FernloColors &colors) const
{
    // Starts from the stored theme, which an earlier restyle may have replaced, so going to
    // another palette and back need not restore the first variant.
    return of(panel, theme, colors);
}

QList<RecorderSeries> RecorderPenMaker::pensOf(const QList<DataFrame> &frames) const
{
    // Passes the same arguments as the tile's own mapping in RecorderTrendModel::rebuild(); a
    // change to one must be made in the other, or fetched pens would differ from the tile's.
    return RecorderMapping::fromPanel(panel, frames, theme, ramp, defaultColor).series;
}

RecorderHistoryTrackLoader recorderHistoryTrackLoader(QPointer<RecorderHistoryLoader> loader, RecorderPenMaker maker)
{
    // Nothing is loaded until the function is called, and each call starts a load of its own with
    // its own copy of the maker.
    return [loader, maker = std::move(maker)] { return loadHistoryTracks(loader, maker); };
}

// A bucket of 60000 ms gives chunks of 256 × 60000 = 15360000 ms, or 4 hours 16 minutes. The fixed
// origin puts chunk borders at the same times for equal buckets, whatever window the tile shows.
PanChunkGeometry recorderTileChunkGeometry(std::int64_t bucketMs)
{
    PanChunkGeometry geometry;
    geometry.bucketMs = bucketMs;
    geometry.originMs = PanChunkGeometry::defaultOriginMs;
    geometry.bucketsPerChunk = 256;
    geometry.padBuckets = 1;
    return geometry;
}

RecorderPanSource recorderTilePanSource(QPointer<RecorderPanFeed> feed, std::int64_t bucketMs, RecorderPenMaker maker)
{
    RecorderPanSource source;
    source.geometry = recorderTileChunkGeometry(bucketMs);
    // Read once, so the source keeps this end even if the feed's moves on; a feed already gone
    // gives 0.
    source.endMs = feed ? std::int64_t(feed->endMs()) : 0;
    source.floor = [feed] { return panFloor(feed); };
    source.fetchChunk = [feed](std::int64_t index, std::int64_t startMs, std::int64_t endMs, std::int64_t bucket) {
        return panChunk(feed, index, startMs, endMs, bucket);
    };
    // Holds only the maker and not the feed, so chunks already fetched can still be mapped after
    // the tile has closed.
    source.materialise = [maker = std::move(maker)](const QList<DataFrame> &frames) { return maker.pensOf(frames); };
    return source;
}

} // namespace korvo
