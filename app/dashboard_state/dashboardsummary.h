#pragma once
// A dashboard's single-value readings summed up: each panel's reading, the
// tallies per section and for the page, and the worst reading. Every record
// compares by value, so a recomputation with an equal result is no change.

#include "data/sitedata/model/dashboard.h"
#include "rendering/panels/sectioncounts.h"
#include "rendering/readings/readingstate.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>

#include <optional>

namespace korvo {

// One single-value panel's reading; its title already run through the
// dashboard's template variables when the dashboard has any.
struct DashboardPanelReading {
    Panel panel;
    std::optional<int> sectionId; // the row it sits under; none above the first
    ReadingState state;

    friend bool operator==(const DashboardPanelReading &, const DashboardPanelReading &) = default;
};

struct DashboardReadings {
    QList<DashboardPanelReading> readings; // in reading order
    int pending = 0;                       // data not arrived yet
    int unavailable = 0;                   // data failed, or the panel did not read
    int charts = 0;                        // "timeseries" panels

    friend bool operator==(const DashboardReadings &, const DashboardReadings &) = default;
};

// Tallies by section (row) id.
struct SectionCountsIndex {
    QMap<int, SectionCounts> sections;

    // The section's tallies, or all zeros.
    [[nodiscard]] SectionCounts of(int sectionId) const { return sections.value(sectionId); }

    friend bool operator==(const SectionCountsIndex &, const SectionCountsIndex &) = default;
};

struct DashboardPageSummary {
    SectionCounts counts; // over all readings
    std::optional<DashboardPanelReading> worst;
    int pending = 0;
    int unavailable = 0;
    int charts = 0;

    // Nothing read, nothing pending, nothing failed.
    [[nodiscard]] bool hasNoReadings() const { return counts.readings + pending + unavailable == 0; }
    // Nothing pending, and every reading failed or came without data.
    [[nodiscard]] bool hasNothingRead() const
    {
        return pending == 0 && counts.readings == counts.noData && counts.readings + unavailable > 0;
    }

    friend bool operator==(const DashboardPageSummary &, const DashboardPageSummary &) = default;
};

// One reading's tallies: a reading without data counts in noData, readings
// and (when stale) stale only.
[[nodiscard]] SectionCounts countsOf(const ReadingState &state);
[[nodiscard]] SectionCounts foldCounts(const QList<ReadingState> &states);
// Alarm before warning, then the one furthest into its band, then the first;
// none when no reading is in warning or alarm.
[[nodiscard]] std::optional<DashboardPanelReading> worstOf(const QList<DashboardPanelReading> &readings);
// The reading a panel of several rows (a bar-gauge bank) counts as: its
// worst row by the same order as worstOf, else its first row; none for no rows.
[[nodiscard]] std::optional<ReadingState> worstRowOf(const QList<ReadingState> &rows);
// How far the value has gone into its active band, as a fraction of the
// domain's span; 0 where that cannot be told.
[[nodiscard]] double severityDistance(const ReadingState &state);

[[nodiscard]] size_t qHash(const SectionCounts &counts, size_t seed = 0) noexcept;
[[nodiscard]] size_t qHash(const DashboardPanelReading &reading, size_t seed = 0) noexcept;
[[nodiscard]] size_t qHash(const DashboardReadings &readings, size_t seed = 0) noexcept;
[[nodiscard]] size_t qHash(const SectionCountsIndex &index, size_t seed = 0) noexcept;
[[nodiscard]] size_t qHash(const DashboardPageSummary &summary, size_t seed = 0) noexcept;

} // namespace korvo
