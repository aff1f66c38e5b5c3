#pragma once

// The bridge from a panel's resolved reading to what the design system's
// instruments draw. Pure.

#include "design_system/components/instruments/instrumentreading.h"
#include "rendering/readings/readingpipeline.h"
#include "rendering/readings/readingstate.h"

#include <QString>

#include <optional>

namespace korvo {

// The instrument reading of `state`, field by field. A mapped state is lit
// by the pipeline's colour and colour name; the mark labels are formatted by
// the pipeline's display processor. `label`, when given, replaces the
// reading's label (a bar of a bar gauge passes its own).
[[nodiscard]] ds::InstrumentReading mapInstrumentReading(const ReadingState &state, bool isPrimary,
                                                         const ReadingPipeline &pipeline,
                                                         const std::optional<QString> &label = std::nullopt);

[[nodiscard]] ds::InstrumentFamily instrumentFamilyOf(SafetyFamily family);
[[nodiscard]] ds::InstrumentDirection instrumentDirectionOf(ReadingDirection direction);

} // namespace korvo
