/*
 * Reduces dashboard readings to counts and to the single worst reading, and hashes the resulting
 * types. countsOf() classifies one state and foldCounts() sums the results. worstRowOf() and
 * worstOf() both rank by severityRank() first and settle equal ranks by severityDistance(),
 * keeping the earlier entry on a full tie. They differ when nothing is severe: one falls back to
 * the first row, the other gives none.
 */
#include "dashboard_state/dashboardsummary.h"

#include <cmath>

namespace korvo {

SectionCounts countsOf(const ReadingState &state)
{
    SectionCounts counts;
    counts.readings = 1;
    counts.stale = state.isStale ? 1 : 0;
    // Without data the family and limits are not looked at, so such a reading counts as a reading,
    // as noData and possibly as stale, but not as alarm, warning or noLimits.
    if (state.noData) {
        counts.noData = 1;
        return counts;
    }
    counts.alarm = state.family == SafetyFamily::alarm ? 1 : 0;
    counts.warning = state.family == SafetyFamily::warning ? 1 : 0;
    counts.noLimits = !state.mapped && !state.domain ? 1 : 0;
    return counts;
}

SectionCounts foldCounts(const QList<ReadingState> &states)
{
    SectionCounts total;
    for (const ReadingState &state : states)
        total = total + countsOf(state);
    return total;
}

std::optional<ReadingState> worstRowOf(const QList<ReadingState> &rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    const ReadingState *chosen = &rows.first();
    // The first row stands in at rank 0, so any row with a higher rank replaces it whatever its
    // distance.
    int chosenRank = 0;
    double chosenDistance = 0;
    for (const ReadingState &row : rows) {
        const int rank = row.noData ? 0 : severityRank(row.family);
        if (rank == 0)
            continue;
        const double distance = severityDistance(row);
        if (rank > chosenRank || (rank == chosenRank && distance > chosenDistance)) {
            chosen = &row;
            chosenRank = rank;
            chosenDistance = distance;
        }
    }
    return *chosen;
}

std::optional<DashboardPanelReading> worstOf(const QList<DashboardPanelReading> &readings)
{
    const DashboardPanelReading *chosen = nullptr;
    int chosenRank = 0;
    double chosenDistance = 0;
    for (const DashboardPanelReading &reading : readings) {
        const int rank = severityRank(reading.state.family);
        if (reading.state.noData || rank == 0)
            continue;
        const double distance = severityDistance(reading.state);
        if (chosen == nullptr || rank > chosenRank || (rank == chosenRank && distance > chosenDistance)) {
            chosen = &reading;
            chosenRank = rank;
            chosenDistance = distance;
        }
    }
    if (chosen == nullptr)
        return std::nullopt;
    return *chosen;
}

// How far the value has gone into its active band, as a share of the whole domain, which makes
// readings with different units comparable. On a domain of 0 to 100, a high band from 80 and a
// value of 90 give 0.1; a low band up to 20 and a value of 5 give 0.15. Anything that cannot be
// measured gives 0 and so wins no tie.
double severityDistance(const ReadingState &state)
{
    if (state.mapped || !state.domain || !state.activeSegment || std::isnan(state.value))
        return 0;
    const int index = *state.activeSegment;
    if (index < 0 || index >= state.segments.size())
        return 0;
    const double span = state.domain->max - state.domain->min;
    // Written as a negation so that a NaN span is caught along with zero and negative ones.
    if (!(span > 0))
        return 0;
    const BandSegment &segment = state.segments.at(index);
    switch (state.direction) {
    case ReadingDirection::high:
        return (state.value - segment.from) / span;
    case ReadingDirection::low:
        return (segment.to - state.value) / span;
    case ReadingDirection::none:
        break;
    }
    return 0;
}

size_t qHash(const SectionCounts &counts, size_t seed) noexcept
{
    return qHashMulti(seed, counts.alarm, counts.warning, counts.stale, counts.noData, counts.noLimits,
                      counts.readings);
}

size_t qHash(const DashboardPanelReading &reading, size_t seed) noexcept
{
    // has_value() is hashed beside the fallback so that a missing section differs from a section
    // whose id is -1.
    return qHashMulti(seed, reading.panel.id, reading.panel.type, reading.panel.title,
                      reading.sectionId.value_or(-1), reading.sectionId.has_value(), reading.state);
}

size_t qHash(const DashboardReadings &readings, size_t seed) noexcept
{
    size_t hash = qHashMulti(seed, readings.pending, readings.unavailable, readings.charts);
    // Each hash seeds the next, so the order of the readings matters.
    for (const DashboardPanelReading &reading : readings.readings)
        hash = qHash(reading, hash);
    return hash;
}

size_t qHash(const SectionCountsIndex &index, size_t seed) noexcept
{
    size_t hash = seed;
    for (auto it = index.sections.cbegin(); it != index.sections.cend(); ++it)
        hash = qHashMulti(hash, it.key(), it.value());
    return hash;
}

size_t qHash(const DashboardPageSummary &summary, size_t seed) noexcept
{
    size_t hash = qHashMulti(seed, summary.counts, summary.pending, summary.unavailable, summary.charts);
    return summary.worst ? qHash(*summary.worst, hash) : hash;
}

} // namespace korvo
