#pragma once
// What a recorder tile decides besides drawing: whether its legend row shows
// and with the last values, the bucket width its history pans in, the text
// it shows without data, and what it hands the full-screen recorder when
// tapped (the pens, a loader of comparison tracks and, for pannable
// queries, a source of older chunks). Pure, except the loaders, which run
// the tile's feeds when called.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/tokens/fernlocolors.h"
#include "grafana_compat/theme/korvografanatheme.h"
#include "rendering/panels/recorderfeeds.h"
#include "rendering/recorder/recorderpansource.h"
#include "rendering/recorder/recorderseries.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace korvo {

// The legend row shows unless the panel's legend option hides it
// (showLegend false or displayMode "hidden"), and only for more than one pen.
[[nodiscard]] bool recorderLegendVisible(const Panel &panel, const QList<RecorderSeries> &pens);
// The legend's calcs hold "lastNotNull" or "last".
[[nodiscard]] bool recorderLegendShowsLast(const Panel &panel);

// The commonest positive spacing of neighbouring samples over every pen
// (first seen wins a tie), when it occurs at least three times; else none.
[[nodiscard]] std::optional<std::int64_t> seedBucketMs(const QList<RecorderSeries> &pens);

// The panel defaults' noValue unless empty, else "No data".
[[nodiscard]] QString recorderNoDataText(const Panel &panel);

// Some pen has a sample with a value.
[[nodiscard]] bool recorderHasData(const QList<RecorderSeries> &pens);

// How a tile maps frames to pens: the same panel, theme, ramp and default
// colour for the tile, its comparison tracks and its panned chunks.
struct RecorderPenMaker {
    Panel panel;
    KorvoGrafanaTheme theme;
    QList<QColor> ramp;
    QColor defaultColor;

    // The tile's panel in an appearance's colours: its ramp, its primary
    // text and, when the theme's palette is another, that palette's theme.
    [[nodiscard]] static RecorderPenMaker of(Panel panel, const KorvoGrafanaTheme &theme,
                                             const ds::FernloColors &colors);
    // The same panel in another appearance's colours.
    [[nodiscard]] RecorderPenMaker restyled(const ds::FernloColors &colors) const;

    [[nodiscard]] QList<RecorderSeries> pensOf(const QList<DataFrame> &frames) const;

    friend bool operator==(const RecorderPenMaker &, const RecorderPenMaker &) = default;
};

using RecorderHistoryTrackLoader = std::function<QCoro::Task<QList<RecorderHistoryTrack>>()>;

// Runs the tile's loader and maps each comparison window's frames to pens.
// Fails when the loader fails or the tile has gone.
[[nodiscard]] RecorderHistoryTrackLoader recorderHistoryTrackLoader(QPointer<RecorderHistoryLoader> loader,
                                                                    RecorderPenMaker maker);

// The chunk grid of a seed bucket: 256 buckets a chunk from Monday
// 2000-01-03 UTC, one bucket of pad.
[[nodiscard]] PanChunkGeometry recorderTileChunkGeometry(std::int64_t bucketMs);

// The pan source over the tile's feed; its end is the feed's at the call.
// The floor and chunk fetches fail when the tile has gone.
[[nodiscard]] RecorderPanSource recorderTilePanSource(QPointer<RecorderPanFeed> feed, std::int64_t bucketMs,
                                                      RecorderPenMaker maker);

// What a tap on a tile hands the full-screen recorder.
struct RecorderFullscreenRequest {
    QString title;
    QList<RecorderSeries> series;
    QString leftUnit;
    QString rightUnit;
    bool isStale = false;
    // How the tile mapped `frames` to `series`: the screen maps them again
    // when the appearance changes. None for pens made by other means.
    std::optional<RecorderPenMaker> maker;
    QList<DataFrame> frames;
    // Empty when the tile has no history loader.
    RecorderHistoryTrackLoader historyLoader;
    // Only with a pan feed and a seed bucket.
    std::optional<RecorderPanSource> panSource;
    // The tile's live feeds behind the two, watched for a change of query.
    QPointer<RecorderHistoryLoader> historyFeed;
    QPointer<RecorderPanFeed> panFeed;
};

} // namespace korvo
