/*
 * Turns a panel's breach into the plain values a tile draws. The limit is looked up once and
 * steers the texts, the direction and the crossing; without one the limit fields stay empty and
 * the direction is above.
 */
#include "features/alerts/state/breachtileview.h"

#include "features/alerts/state/alertrowview.h"

using namespace Qt::StringLiterals;

namespace korvo {

BreachTileView breachTileView(const PanelBreach &breach)
{
    BreachTileView v;
    const PanelReading &reading = breach.reading;
    v.equipment = breach.panel.title.isEmpty() ? u"Equipment"_s : breach.panel.title;
    const std::optional<BreachInfo> limit = boundaryInfoFor(reading);
    v.valueText = reading.comparedValueText(limit ? std::optional<double>(limit->value) : std::nullopt);
    if (limit)
        v.limitText = reading.comparedLimitText(limit->value);
    // Equality is tested before the side: a reading of 80 against a limit of 80 is "at", whichever
    // way the limit points.
    if (!limit)
        v.direction = ds::BreachDirection::above;
    else if (reading.value == limit->value)
        v.direction = ds::BreachDirection::at;
    else
        v.direction = limit->above ? ds::BreachDirection::above : ds::BreachDirection::below;
    v.warning = !breach.critical;
    v.samples = lastRowSamples(reading.samples);
    if (limit) {
        v.limitValue = limit->value;
        // The index counts within the shortened samples above, not the full reading.
        v.crossIndex = firstCrossing(v.samples, limit->value, limit->above);
    }
    v.panelId = breach.panel.id;
    return v;
}

} // namespace korvo
