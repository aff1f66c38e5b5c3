/*
 * Keeps the fetched spans as the fewest sorted runs, so that a lookup needs one binary search.
 * add() and remove() keep the runs ascending, non-empty and apart from each other, and the queries
 * rely on that. covers() and containsInstant() both ask runAtOrBefore() for the one run that could
 * hold the time and then check its end.
 */
#include "rendering/recorder/pancoverage.h"

#include <algorithm>
#include <iterator>

namespace korvo {

void Coverage::add(std::int64_t startMs, std::int64_t endMs)
{
    if (startMs >= endMs)
        return;
    // The first run that ends at or after the new start; earlier runs end before it.
    auto first = std::lower_bound(m_runs.begin(), m_runs.end(), startMs,
                                  [](const CoverageRun &run, std::int64_t ms) { return run.endMs < ms; });
    auto last = first;
    std::int64_t a = startMs;
    std::int64_t b = endMs;
    // Runs that overlap or touch fuse with the new one.
    while (last != m_runs.end() && last->startMs <= b) {
        a = std::min(a, last->startMs);
        b = std::max(b, last->endMs);
        ++last;
    }
    // erase() returns the place where the removed runs stood, which is the sorted position for the
    // fused run.
    first = m_runs.erase(first, last);
    m_runs.insert(first, CoverageRun{a, b});
    ++m_revision;
}

void Coverage::remove(std::int64_t startMs, std::int64_t endMs)
{
    if (startMs >= endMs)
        return;
    std::vector<CoverageRun> kept;
    // One removal can split at most one run: taking [40, 60) out of [0, 100) leaves [0, 40) and
    // [60, 100).
    kept.reserve(m_runs.size() + 1);
    bool changed = false;
    for (const CoverageRun &run : m_runs) {
        if (run.endMs <= startMs || run.startMs >= endMs) {
            kept.push_back(run);
            continue;
        }
        changed = true;
        if (run.startMs < startMs)
            kept.push_back(CoverageRun{run.startMs, startMs});
        if (run.endMs > endMs)
            kept.push_back(CoverageRun{endMs, run.endMs});
    }
    if (!changed)
        return;
    m_runs = std::move(kept);
    ++m_revision;
}

const CoverageRun *Coverage::runAtOrBefore(std::int64_t ms) const
{
    auto after = std::upper_bound(m_runs.begin(), m_runs.end(), ms,
                                  [](std::int64_t t, const CoverageRun &run) { return t < run.startMs; });
    if (after == m_runs.begin())
        return nullptr;
    return &*std::prev(after);
}

bool Coverage::covers(std::int64_t fromMs, std::int64_t toMs) const
{
    if (fromMs >= toMs)
        return true;
    // Runs never touch, so a covered span cannot be spread over two of them.
    const CoverageRun *run = runAtOrBefore(fromMs);
    return run && run->endMs >= toMs;
}

bool Coverage::containsInstant(std::int64_t ms) const
{
    const CoverageRun *run = runAtOrBefore(ms);
    return run && ms < run->endMs;
}

QList<CoverageRun> Coverage::gapsIn(std::int64_t fromMs, std::int64_t toMs) const
{
    QList<CoverageRun> gaps;
    if (fromMs >= toMs)
        return gaps;
    // c is the first instant not yet accounted for. For runs [10, 20) and [30, 40), asking for [5,
    // 35) gives [5, 10) and [20, 30).
    std::int64_t c = fromMs;
    for (const CoverageRun &run : m_runs) {
        if (run.endMs <= c)
            continue;
        if (run.startMs >= toMs)
            break;
        if (c < run.startMs)
            gaps.append(CoverageRun{c, std::min(run.startMs, toMs)});
        c = std::max(c, run.endMs);
        if (c >= toMs)
            break;
    }
    if (c < toMs)
        gaps.append(CoverageRun{c, toMs});
    return gaps;
}

std::optional<std::int64_t> Coverage::startMs() const
{
    return m_runs.empty() ? std::nullopt : std::optional(m_runs.front().startMs);
}

std::optional<std::int64_t> Coverage::endMs() const
{
    return m_runs.empty() ? std::nullopt : std::optional(m_runs.back().endMs);
}

} // namespace korvo
