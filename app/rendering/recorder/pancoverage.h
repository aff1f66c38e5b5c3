#pragma once
// The fetched ground of a pannable recorder: sorted, disjoint, non-touching
// half-open runs of epoch ms, with a revision that every change bumps.

#include <QList>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvo {

struct CoverageRun {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0; // exclusive, > startMs

    friend bool operator==(const CoverageRun &, const CoverageRun &) = default;
};

class Coverage {
public:
    [[nodiscard]] const std::vector<CoverageRun> &runs() const { return m_runs; }
    // Increases on every non-empty add and every remove that changed runs.
    [[nodiscard]] std::uint64_t revision() const { return m_revision; }

    // Adds [startMs, endMs); nothing for an empty span. Bumps the revision
    // also when the span was already covered.
    void add(std::int64_t startMs, std::int64_t endMs);
    // Takes [startMs, endMs) out again (the pan buffer evicting a chunk).
    void remove(std::int64_t startMs, std::int64_t endMs);

    // Whether [fromMs, toMs) lies inside one run; true for an empty span.
    [[nodiscard]] bool covers(std::int64_t fromMs, std::int64_t toMs) const;
    [[nodiscard]] bool containsInstant(std::int64_t ms) const;
    // The uncovered pieces of [fromMs, toMs), ascending.
    [[nodiscard]] QList<CoverageRun> gapsIn(std::int64_t fromMs, std::int64_t toMs) const;
    [[nodiscard]] std::optional<std::int64_t> startMs() const;
    [[nodiscard]] std::optional<std::int64_t> endMs() const;

private:
    // The last run starting at or before ms, or null.
    [[nodiscard]] const CoverageRun *runAtOrBefore(std::int64_t ms) const;

    std::vector<CoverageRun> m_runs;
    std::uint64_t m_revision = 0;
};

} // namespace korvo
