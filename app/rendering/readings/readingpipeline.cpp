/*
 * Builds a single-value panel's number formatter and the colour of its mapped or text state. The
 * value field is first resolved with panel defaults and overrides; its reduced value is then
 * matched against the mappings while they are still in place. The formatter is made last, from a
 * copy of the configuration without mappings, so that the colour can follow a mapping while the
 * formatter ignores it.
 */
#include "rendering/readings/readingpipeline.h"

#include "core/json/modelreaderror.h"
#include "design_system/color/rgbacolor.h"
#include "grafana_compat/mappings/valuemappings.h"
#include "grafana_compat/overrides/fieldoverrides.h"
#include "grafana_compat/reducers/reducers.h"
#include "grafana_compat/thresholds/thresholds.h"

#include <limits>

namespace korvo {

namespace {

// The value field under the panel defaults with the panel's "byName"
// overrides applied. An override that cannot be read leaves the field as the
// defaults made it, so the panel still gets its formatter.
Field pipelineResolvedField(const Field &field, const Panel &panel)
{
    const std::optional<FieldConfigDefaults> defaults =
        panel.fieldConfig ? std::optional(panel.fieldConfig->defaults) : std::nullopt;
    // Defaults go in before the overrides, so the overrides work on the completed field, and this
    // version is also the fallback for each failure below.
    const Field withPanelDefaults = withDefaults(field, defaults);
    if (!panel.fieldConfig || panel.fieldConfig->overrides.isEmpty())
        return withPanelDefaults;
    try {
        const QList<Field> overridden = applyFieldOverrides({withPanelDefaults}, panel.fieldConfig->overrides);
        // An empty result also falls back to the field with its defaults.
        return overridden.value(0, withPanelDefaults);
    } catch (const ModelReadError &) {
        return withPanelDefaults;
    }
}

bool pipelineHasMappings(const std::optional<FieldConfigDefaults> &config)
{
    return config && config->mappings && !config->mappings->isEmpty();
}

// The colour mode, thresholds when none is set.
bool pipelineColorsByThresholds(const std::optional<FieldConfigDefaults> &config)
{
    // A missing configuration, a missing colour setting and an empty mode all count as thresholds.
    if (!config || !config->color || config->color->mode.isEmpty())
        return true;
    return config->color->mode == QLatin1String("thresholds");
}

} // namespace

ReadingPipeline ReadingPipeline::of(const QList<DataFrame> &frames, const Panel &panel,
                                    const KorvoGrafanaTheme &theme)
{
    const std::optional<Field> found = valueField(frames);
    // Stands in when the frames hold no value field, so the panel's defaults and overrides still
    // shape the formatter. The colour part below is skipped in that case.
    const Field placeholder(QString(), FieldType::number, FieldValues());
    const Field resolved = pipelineResolvedField(found.value_or(placeholder), panel);
    const std::optional<FieldConfigDefaults> &config = resolved.config();

    std::optional<QString> mappedColorName;
    std::optional<QColor> color;
    if (found) {
        // The panel's first reducer decides; with none listed, the last non-null value is taken.
        const ReducerID reducer = panelReducers(panel).value(0, ReducerID::lastNotNull);
        const std::optional<QJsonValue> reduced = reduceFieldValue(reducer, resolved);
        const QJsonValue value = reduced.value_or(QJsonValue(QJsonValue::Null));
        if (pipelineHasMappings(config)) {
            // A match may carry no colour. The name then stays absent and a text value can still
            // be coloured by the branch below.
            if (const std::optional<MappingResult> match = getValueMappingResult(*config->mappings, value))
                mappedColorName = match->color;
        }
        if (!mappedColorName && reduced && reduced->isString()) {
            const bool hasSteps = config && config->thresholds && !config->thresholds->steps.isEmpty();
            if (pipelineColorsByThresholds(config) && hasSteps) {
                // Text has no number to place on the steps; minus infinity lies below every finite
                // step and so selects the base one.
                mappedColorName =
                    getActiveThreshold(config->thresholds->steps, -std::numeric_limits<double>::infinity()).color;
            } else {
                // This processor still has the mappings, unlike the one returned, because the
                // colour wanted here is the one the text is displayed with.
                const DisplayValue shown = getDisplayProcessor(resolved, theme)(value);
                if (shown.color)
                    color = ds::toQColor(parseDisplayColor(*shown.color));
            }
        }
        // Runs after both sources of a name, the mapping and the base step, so either is resolved
        // through the theme in the same way.
        if (mappedColorName)
            color = ds::toQColor(parseDisplayColor(theme.getColorByName(mappedColorName)));
    }

    if (!config)
        return ReadingPipeline{getDisplayProcessor(resolved, theme), std::move(mappedColorName), std::move(color)};
    // Works on a copy, since the resolved field is const and its other settings must reach the
    // formatter unchanged.
    FieldConfigDefaults unmapped = *config;
    unmapped.mappings.reset();
    const Field numbersOnly = resolved.copyWith(std::nullopt, std::nullopt, std::nullopt, std::move(unmapped));
    return ReadingPipeline{getDisplayProcessor(numbersOnly, theme), std::move(mappedColorName), std::move(color)};
}

} // namespace korvo
