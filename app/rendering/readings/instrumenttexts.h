#pragma once

// The texts that go with an instrument: the legend of its bands, the labels
// at the marks of its scale and the tooltip with the time of its data; and
// whether a panel shows the primary reading of its equipment. Pure.

#include "core/device/displayvalue.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/components/instruments/instrumentscale.h"
#include "rendering/readings/banddomain.h"
#include "rendering/readings/readingstate.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

// Formats a number of a reading's scale. A ReadingPipeline's displayProcessor
// converts to it, so scale bounds show as numbers, never as mapped texts.
using DisplayFunction = std::function<DisplayValue(double)>;

// The legend of a reading's bands, as "Normal 0–80 °C · Warning 80–90 ·
// Alarm ≥ 90": neighbouring bands of one family merged, open ends written
// with "≤ " and "≥ ", a unit shared by every bound written once after the
// first band. "" for a mapped reading, "Without limits" without bands.
[[nodiscard]] QString instrumentRangeText(const ReadingState &state, const DisplayFunction &format);

// The labels printed under a scale, ascending: the ends that were not
// inferred and the starts of the bands strictly inside. A unit shared by
// every label is left out of all of them.
[[nodiscard]] QList<ds::InstrumentMarkLabel> instrumentMarkLabels(const std::optional<BandDomain> &domain,
                                                                  const DisplayFunction &format);

// The range text and the time of the data, each when there is one, on two
// lines; "" when neither.
[[nodiscard]] QString instrumentTooltipText(const std::optional<QDateTime> &updatedAt, const QString &rangeText);

// "Updated 12:05:09 AM", in local time on the 12-hour clock.
[[nodiscard]] QString instrumentUpdatedText(const QDateTime &time);

// Whether the panel shows the primary reading of its equipment: an
// "equipment" object with a non-empty "id" in the panel's options, else in
// the custom settings of its field defaults, whose "role" is "primary".
[[nodiscard]] bool isPrimaryPanel(const Panel &panel);

} // namespace korvo
