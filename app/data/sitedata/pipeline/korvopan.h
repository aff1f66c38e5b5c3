#pragma once
// Pan chunks and history overlays of panels fed by a consolidated query: a
// chunk for any stretch of time, the floor of the panel's data, and its query
// re-run over the window shifted back by 30 days, 6 months and 1 year. These
// go straight to the site data source: no cache, pins, load records or retry.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/source/datasourceprovider.h"
#include "data/timewindow/timerange.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace korvo {

// The frames of one fetched chunk of a panel.
struct KorvoPanChunk {
    QList<DataFrame> frames;
    friend bool operator==(const KorvoPanChunk &, const KorvoPanChunk &) = default;
};

// How far back one overlay moves the window.
struct KorvoHistoryShift {
    QString label;
    std::chrono::milliseconds shift{0};
    friend bool operator==(const KorvoHistoryShift &, const KorvoHistoryShift &) = default;
};

// One overlay of a panel.
struct KorvoHistoryTrack {
    QString label;
    std::chrono::milliseconds shift{0};
    QList<DataFrame> frames;
    friend bool operator==(const KorvoHistoryTrack &, const KorvoHistoryTrack &) = default;
};

// Windowed, and no window function, LAG/LEAD, recursive query or window
// frame clause, whose result for a stretch would depend on rows outside it.
[[nodiscard]] bool isPannableKorvoQuery(const KorvoQuery &query);

// The panel's slice over [startMs, endMs] at `intervalMs` buckets; nothing
// for a panel off the consolidated path or bound to a query that is not windowed.
[[nodiscard]] QCoro::Task<std::optional<KorvoPanChunk>>
fetchKorvoPanChunk(Dashboard dashboard, DataSourceRef datasource, qint64 startMs, qint64 endMs, qint64 intervalMs,
                   Panel panel, std::shared_ptr<DataSourceProvider> source, TemplateValues values);

// The earliest time of the panel's data over the 3650 days before `end`, in
// ms since the epoch, plus one week. Fails with StateError "panel is not on
// the consolidated path", "panel has no windowed query" or "no history found
// for this panel" (also when that time is past what 64-bit ms can hold).
[[nodiscard]] QCoro::Task<qint64> fetchKorvoFloorMs(Dashboard dashboard, DataSourceRef datasource, QDateTime end,
                                                    Panel panel, std::shared_ptr<DataSourceProvider> source,
                                                    TemplateValues values);

// The panel's query over `window` moved back by each shift, the three at
// once; shifts without data are left out. Empty off the consolidated path.
[[nodiscard]] QCoro::Task<QList<KorvoHistoryTrack>>
fetchKorvoHistory(Dashboard dashboard, DataSourceRef datasource, Panel panel, TimeRange window,
                  std::shared_ptr<DataSourceProvider> source, TemplateValues values);

// "30d" (30 days), "6mo" and "1y" (calendar months back from the window's start).
[[nodiscard]] QList<KorvoHistoryShift> korvoHistoryShifts(const TimeRange &window);

// `t` moved back `months` calendar months, its day capped at the target
// month's length; time of day and time spec kept.
[[nodiscard]] QDateTime minusMonths(const QDateTime &t, int months);

} // namespace korvo
