/*
 * Turns threshold steps, optional authored ends and a unit into a numeric scale cut into coloured
 * bands. resolveBandDomain and bandsFromSteps both sort the steps first and let
 * detail::segmentSteps clip them to the scale, so a stepIndex refers to the sorted list and not to
 * the caller's. resolveBandDomain settles both ends before it places percentage steps, which are
 * positions between those ends, and cuts the bands last. Families and colours come from the
 * caller's callbacks, asked only for steps whose band is not empty.
 */
#include "rendering/readings/banddomain.h"

#include "grafana_compat/formats/jsnumber.h"
#include "grafana_compat/thresholds/thresholds.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Only called with lower < upper.
double bandClamp(double value, double lower, double upper)
{
    // std::clamp is undefined when the lower bound exceeds the upper one, so segmentSteps checks
    // the order before it calls this.
    return std::clamp(value, lower, upper);
}

// A missing value counts as not finite, so neither the base step nor an infinite or NaN step takes
// part in inferring an end.
bool bandIsFinite(const std::optional<double> &value)
{
    return value && std::isfinite(*value);
}

// 0 and -0 hash alike, as they compare equal.
double bandHashable(double value)
{
    return value == 0.0 ? 0.0 : value;
}

struct BandUnitRange {
    double lower;
    double upper;
};

// The unit is matched exactly; any other text yields none, which leaves an end that was not
// authored to be inferred from the steps.
std::optional<BandUnitRange> bandUnitRange(const std::optional<QString> &unit)
{
    if (!unit)
        return std::nullopt;
    if (*unit == u"percent"_s || *unit == u"humidity"_s)
        return BandUnitRange{0.0, 100.0};
    if (*unit == u"percentunit"_s)
        return BandUnitRange{0.0, 1.0};
    return std::nullopt;
}

} // namespace

QString toString(DomainEndSource source)
{
    switch (source) {
    case DomainEndSource::authored:
        return u"DomainEndSource.authored"_s;
    case DomainEndSource::unit:
        return u"DomainEndSource.unit"_s;
    case DomainEndSource::inferred:
        return u"DomainEndSource.inferred"_s;
    }
    return {};
}

QString BandSegment::toString() const
{
    // Inside the member the name toString hides the free functions, so the family's conversion
    // needs the korvo:: qualifier to be found.
    return u"BandSegment(["_s + jsNumberToString(from) + u", "_s + jsNumberToString(to) + u") "_s
        + korvo::toString(family) + u' ' + colorName + u" step#"_s + QString::number(stepIndex) + u')';
}

bool operator==(const BandSegment &a, const BandSegment &b)
{
    // rgba() brings both colours to 8 bits per channel, so an HSV and an RGB QColor of the same
    // ARGB value count as equal.
    return a.from == b.from && a.to == b.to && a.family == b.family && a.colorName == b.colorName
        && a.color.rgba() == b.color.rgba() && a.stepIndex == b.stepIndex;
}

QString BandDomain::toString() const
{
    return u"BandDomain(["_s + jsNumberToString(min) + u" ("_s + korvo::toString(minSource) + u"), "_s
        + jsNumberToString(max) + u" ("_s + korvo::toString(maxSource) + u")] "_s + QString::number(segments.size())
        + u" segments)"_s;
}

size_t qHash(const BandDomain &domain, size_t seed) noexcept
{
    // Only the number of segments is hashed. Equal domains still hash alike, while domains that
    // differ just in their bands collide and are told apart by operator==.
    return qHashMulti(seed, bandHashable(domain.min), bandHashable(domain.max), static_cast<int>(domain.minSource),
                      static_cast<int>(domain.maxSource), domain.segments.size());
}

QList<ThresholdStep> sortedThresholdSteps(const QList<ThresholdStep> &steps)
{
    QList<ThresholdStep> sorted = steps;
    // Stability decides which of two equal steps shows: with A and B both at 80 on 0 to 100, A
    // gets the empty band 80 to 80 and is dropped, and B, authored later, gets 80 to 100.
    std::stable_sort(sorted.begin(), sorted.end(), thresholdStepLess);
    return sorted;
}

namespace detail {

QList<StepSpan> segmentSteps(const QList<ThresholdStep> &sorted, double upper, double lower)
{
    QList<StepSpan> spans;
    // Written as a negation so that a NaN end is refused too.
    if (!(lower < upper))
        return spans;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const double start = bandClamp(sorted[i].value.value_or(lower), lower, upper);
        // The end is computed exactly as the next step's start, so neighbouring bands meet without
        // rounding gaps. With a base step and steps at 80 and 120 on 0 to 100, the bands are 0 to
        // 80 and 80 to 100; 120 clamps to 100 and its empty band is dropped.
        const double end = i + 1 < sorted.size() ? bandClamp(sorted[i + 1].value.value_or(lower), lower, upper) : upper;
        if (start < end)
            spans.append({start, end, static_cast<int>(i)});
    }
    return spans;
}

} // namespace detail

std::optional<BandDomain> resolveBandDomain(const FamilyOfName &familyOfName, std::optional<double> max,
                                            std::optional<double> min, ThresholdsMode mode,
                                            const ResolveName &resolveName, const QList<ThresholdStep> &steps,
                                            const std::optional<QString> &unit)
{
    const QList<ThresholdStep> sorted = sortedThresholdSteps(steps);
    const bool percentage = mode == ThresholdsMode::percentage;

    std::optional<double> lower;
    std::optional<double> upper;
    DomainEndSource lowerSource = DomainEndSource::inferred;
    DomainEndSource upperSource = DomainEndSource::inferred;
    if (percentage) {
        // Percentage steps mean nothing until both ends are known, and the unit's range does not
        // stand in for a missing one.
        if (!min || !max)
            return std::nullopt;
        lower = min;
        upper = max;
        lowerSource = DomainEndSource::authored;
        upperSource = DomainEndSource::authored;
    } else {
        // Each end is chosen on its own: unit "percent" with only a max of 80 authored gives 0
        // from the unit and 80 as authored.
        const std::optional<BandUnitRange> range = bandUnitRange(unit);
        if (min) {
            lower = min;
            lowerSource = DomainEndSource::authored;
        } else if (range) {
            lower = range->lower;
            lowerSource = DomainEndSource::unit;
        }
        if (max) {
            upper = max;
            upperSource = DomainEndSource::authored;
        } else if (range) {
            upper = range->upper;
            upperSource = DomainEndSource::unit;
        }
    }

    QList<double> finite;
    for (const ThresholdStep &step : sorted) {
        if (bandIsFinite(step.value))
            finite.append(*step.value);
    }
    // Past this check an empty list implies that both ends are authored, so the block below, which
    // calls first() and last(), is not entered with an empty list.
    if (finite.isEmpty() && !(min && max))
        return std::nullopt;

    if (!lower || !upper) {
        const double first = finite.first();
        const double last = finite.last();
        // A single step has no spread of its own, so its magnitude, at least 1, stands in for it.
        const double span = finite.size() == 1 ? std::max(std::abs(first), 1.0) : last - first;
        if (!lower) {
            // Positive steps start the scale at 0. Otherwise a margin of at least 1 goes below the
            // first step: a lone step at -40 has span 40 and margin 10, so the scale starts at
            // -50.
            lower = first > 0 ? 0.0 : first - std::max(span * 0.25, std::max(std::abs(first) * 0.25, 1.0));
            lowerSource = DomainEndSource::inferred;
        }
        if (!upper) {
            // Needs the lower end settled just above. Steps at 80 and 90 with lower 0 give 90 + 90
            // * 0.25 = 112.5.
            upper = last + (last - *lower) * 0.25;
            upperSource = DomainEndSource::inferred;
        }
    }
    // Not in order, or not numbers at all.
    if (!(*lower < *upper))
        return std::nullopt;

    QList<ThresholdStep> placed = sorted;
    if (percentage) {
        // On a scale from 20 to 70, a step of 50 percent lands at 20 + 0.5 * 50 = 45. The base
        // step stays without value and so starts at the lower end; the sorted order is kept
        // because upper is above lower.
        for (ThresholdStep &step : placed) {
            if (step.value)
                step.value = *lower + *step.value / 100.0 * (*upper - *lower);
        }
    }

    BandDomain domain{*lower, *upper, lowerSource, upperSource, {}};
    const QList<detail::StepSpan> spans = detail::segmentSteps(placed, *upper, *lower);
    domain.segments.reserve(spans.size());
    for (const detail::StepSpan &span : spans) {
        const QString &name = placed[span.stepIndex].color;
        domain.segments.append({span.start, span.end, familyOfName(name), name, resolveName(name), span.stepIndex});
    }
    return domain;
}

QList<ds::GaugeBand> bandsFromSteps(const ResolveName &resolveName, const QList<ThresholdStep> &steps, double max,
                                    double min)
{
    QList<ds::GaugeBand> bands;
    if (steps.isEmpty())
        return bands;
    const QList<ThresholdStep> sorted = sortedThresholdSteps(steps);
    // The upper end goes first. Both are doubles, so swapped arguments would compile and yield no
    // bands.
    const QList<detail::StepSpan> spans = detail::segmentSteps(sorted, max, min);
    bands.reserve(spans.size());
    for (const detail::StepSpan &span : spans)
        bands.append({span.start, span.end, resolveName(sorted[span.stepIndex].color)});
    return bands;
}

} // namespace korvo
