/*
 * Computes what a stat card shows from frames, panel options and theme, without keeping state. The
 * value field is found first, then resolved under the panel's defaults and overrides, reduced to
 * one value and formatted; text, colour and the breach flag all derive from that value. Name and
 * sparkline are added only if the options ask for them.
 */
#include "rendering/panels/stat/statcardcontent.h"

#include "design_system/color/rgbacolor.h"
#include "grafana_compat/display/displayprocessor.h"
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/overrides/fieldoverrides.h"
#include "grafana_compat/reducers/reducers.h"
#include "grafana_compat/thresholds/thresholds.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString statOptionText(const Panel &panel, QLatin1StringView key, const QString &fallback)
{
    const QJsonValue value = panel.options.value(key);
    // An option that is missing or not a string gives the fallback, so a malformed panel still
    // gets a card.
    return value.isString() ? value.toString() : fallback;
}

std::optional<FieldConfigDefaults> statPanelDefaults(const Panel &panel)
{
    return panel.fieldConfig ? std::optional(panel.fieldConfig->defaults) : std::nullopt;
}

// The value field under the panel defaults and overrides, as the reading
// pipeline resolves it (the router has left out overrides that cannot be read).
Field statResolvedField(const Field &field, const Panel &panel)
{
    // The defaults go in first, so the overrides work on a field that already carries them.
    const Field withPanelDefaults = withDefaults(field, statPanelDefaults(panel));
    if (!panel.fieldConfig || panel.fieldConfig->overrides.isEmpty())
        return withPanelDefaults;
    // One field goes in, so the first of the result is the one wanted; an empty result falls back
    // to the field with defaults only.
    return applyFieldOverrides({withPanelDefaults}, panel.fieldConfig->overrides).value(0, withPanelDefaults);
}

} // namespace

StatOptions statOptionsOf(const Panel &panel)
{
    StatOptions options;
    if (statOptionText(panel, "colorMode"_L1, QString()) == "background"_L1)
        options.colorMode = ds::StatColorMode::background;
    // A missing graphMode counts as "none", so a sparkline needs an explicit "area".
    options.showSparkline = statOptionText(panel, "graphMode"_L1, u"none"_s) == "area"_L1;
    const QString textMode = statOptionText(panel, "textMode"_L1, u"auto"_s);
    // Only "value" and "none" hide the name; a missing mode counts as "auto" and shows it.
    options.showName = textMode != "value"_L1 && textMode != "none"_L1;
    return options;
}

bool statIsBreachingRed(const std::optional<FieldConfigDefaults> &config, std::optional<double> value,
                        const KorvoGrafanaTheme &theme)
{
    // Without a number, or with NaN, no threshold can be said to be active.
    if (!value || std::isnan(*value))
        return false;
    if (!config || !config->thresholds || config->thresholds->steps.isEmpty())
        return false;
    const QString mode = config->color ? config->color->mode : QString();
    // Under another colour mode the thresholds do not decide the colour, so a red step is no
    // breach. An unset mode is treated as thresholds.
    if (!mode.isEmpty() && mode != "thresholds"_L1)
        return false;
    const ThresholdStep &active = getActiveThreshold(config->thresholds->steps, *value);
    // Both sides go through the theme and to upper case, so a step matches by the colour it
    // resolves to, not by how its name is spelled.
    return theme.getColorByName(active.color).toUpper() == theme.getColorByName(u"red"_s).toUpper();
}

StatCardContent statCardContent(const QList<DataFrame> &frames, const Panel &panel, const KorvoGrafanaTheme &theme,
                                const ds::FernloColors &colors)
{
    const StatOptions options = statOptionsOf(panel);
    StatCardContent card;
    card.colorMode = options.colorMode;
    const std::optional<Field> found = valueField(frames);
    // With no value field the card carries just the configured noValue text, or an empty one, in
    // the secondary colour; name, sparkline and breach flag stay at their defaults.
    if (!found) {
        const std::optional<FieldConfigDefaults> defaults = statPanelDefaults(panel);
        card.valueText = defaults ? defaults->noValue.value_or(QString()) : QString();
        card.color = colors.textSecondary;
        return card;
    }

    const Field resolved = statResolvedField(*found, panel);
    const std::optional<FieldConfigDefaults> &config = resolved.config();
    // Only the first of the panel's reducers counts, as the card shows a single value; lastNotNull
    // stands in when there is none.
    const ReducerID reducer = panelReducers(panel).value(0, ReducerID::lastNotNull);
    // A reduction without a result becomes JSON null and still passes through the display
    // processor, which decides its text.
    const QJsonValue value = reduceFieldValue(reducer, resolved).value_or(QJsonValue(QJsonValue::Null));
    const DisplayValue shown = getDisplayProcessor(resolved, theme)(value);
    card.valueText = formattedValueToString(shown);
    const std::optional<QColor> color = shown.color ? ds::toQColor(parseDisplayColor(*shown.color)) : std::nullopt;
    card.color = color.value_or(colors.textSecondary);
    // Text and null values pass no number and so never count as a breach.
    card.breachingRed =
        statIsBreachingRed(config, value.isDouble() ? std::optional(value.toDouble()) : std::nullopt, theme);
    // The display name comes from the resolved config; without one, the name of the field as found
    // is used.
    if (options.showName)
        card.name = config && config->displayName ? *config->displayName : found->name();
    // The series is taken from the field as found, not from the resolved copy.
    if (options.showSparkline)
        card.sparkline = numericSeries(*found);
    return card;
}

} // namespace korvo
