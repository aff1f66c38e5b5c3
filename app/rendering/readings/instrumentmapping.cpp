/*
 * Translates a resolved reading into the value the design system's instruments draw.
 * mapInstrumentReading passes most of the state through, converts families and directions with the
 * two switch functions, and takes the mark labels from instrumentMarkLabels. Whether the reading
 * is lit depends on the pipeline as well as on the state.
 */
#include "rendering/readings/instrumentmapping.h"

#include "rendering/readings/instrumenttexts.h"

namespace korvo {

ds::InstrumentFamily instrumentFamilyOf(SafetyFamily family)
{
    switch (family) {
    case SafetyFamily::warning:
        return ds::InstrumentFamily::warning;
    case SafetyFamily::alarm:
        return ds::InstrumentFamily::alarm;
    case SafetyFamily::neutral:
        // Neutral leaves the switch for the final return, which also catches a value outside the
        // enumerators.
        break;
    }
    return ds::InstrumentFamily::neutral;
}

ds::InstrumentDirection instrumentDirectionOf(ReadingDirection direction)
{
    switch (direction) {
    case ReadingDirection::high:
        return ds::InstrumentDirection::high;
    case ReadingDirection::low:
        return ds::InstrumentDirection::low;
    case ReadingDirection::none:
        break;
    }
    return ds::InstrumentDirection::none;
}

ds::InstrumentReading mapInstrumentReading(const ReadingState &state, bool isPrimary,
                                           const ReadingPipeline &pipeline, const std::optional<QString> &label)
{
    QList<ds::InstrumentSegment> segments;
    segments.reserve(state.segments.size());
    for (const BandSegment &segment : state.segments)
        segments.append(ds::InstrumentSegment{ds::GaugeBand{segment.from, segment.to, segment.color},
                                              instrumentFamilyOf(segment.family)});
    // An unmapped reading is always lit; mappedStateIsLit is asked only for a mapped one.
    const bool lit = !state.mapped || ds::mappedStateIsLit(pipeline.color, pipeline.mappedColorName);
    // Both ends are absent together when there is no domain, since a 0 would pass for a real end.
    const std::optional<double> domainMin = state.domain ? std::optional(state.domain->min) : std::nullopt;
    const std::optional<double> domainMax = state.domain ? std::optional(state.domain->max) : std::nullopt;
    // Arguments go by position, and domainMin and domainMax share a type, so swapping them would
    // still compile. A given label wins even when it is empty.
    return ds::InstrumentReading(label.value_or(state.label), state.displayText, state.prefix, state.suffix,
                                 state.value, instrumentFamilyOf(state.family),
                                 instrumentDirectionOf(state.direction), state.outer, state.mapped,
                                 state.mappedText, lit, domainMin, domainMax, segments, state.activeSegment,
                                 state.pegged, state.isStale, state.noData, state.limitText, isPrimary,
                                 instrumentMarkLabels(state.domain, pipeline.displayProcessor));
}

} // namespace korvo
