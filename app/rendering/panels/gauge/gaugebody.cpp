/*
 * Builds the inputs of a gauge from a panel and its frames. The first field that is not a time
 * field is reduced to its last non-null value, formatted by the display processor and coloured
 * through the theme. Without such a field or without a field configuration the result is a no-data
 * gauge that still carries title and axis.
 */
#include "rendering/panels/gauge/gaugebody.h"

#include "grafana_compat/display/displayprocessor.h"
#include "grafana_compat/reducers/reducers.h"
#include "rendering/panels/table/grafanacolor.h"
#include "rendering/readings/banddomain.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

QColor gaugeParseColor(const QString &text)
{
    if (const std::optional<QColor> known = parseGrafanaColor(text))
        return *known;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'#')) {
        const QString digits = trimmed.mid(1);
        bool ok = false;
        // Up to 16 hex digits fit into 64 bits; longer text is not parsed and leaves ok false,
        // which leads to the fallback colour.
        const qulonglong number = digits.size() <= 16 ? digits.toULongLong(&ok, 16) : 0;
        if (ok && !digits.isEmpty())
            return QColor::fromRgba(static_cast<QRgb>(number & 0xFFFFFFFFu));
    }
    return QColor::fromRgba(kGaugeUnreadableColor);
}

// Text fields count too, unlike in the bar gauge, which takes number fields only.
std::optional<Field> gaugeValueField(const QList<DataFrame> &frames)
{
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            if (field.type() != FieldType::time)
                return field;
        }
    }
    return std::nullopt;
}

ds::KorvoGaugeInputs gaugeBodyOf(const QList<DataFrame> &frames, const Panel &panel, const KorvoGrafanaTheme &theme,
                                 const ds::FernloColors &colors, bool isStale)
{
    ds::KorvoGaugeInputs gauge;
    gauge.palette = ds::GaugePalette::parity;
    gauge.title = panel.title;
    const std::optional<FieldConfigDefaults> defaults =
        panel.fieldConfig ? std::optional(panel.fieldConfig->defaults) : std::nullopt;
    // Each end falls back on its own: a maximum of 50 without a minimum gives 0 to 50.
    gauge.min = defaults && defaults->min ? *defaults->min : 0.0;
    gauge.max = defaults && defaults->max ? *defaults->max : 100.0;

    const std::optional<Field> found = gaugeValueField(frames);
    // No data takes precedence over stale: isStale is not consulted on this path.
    if (!found || !defaults) {
        gauge.value = std::nan("");
        gauge.color = colors.textPrimary;
        gauge.state = ds::GaugeState::noData;
        return gauge;
    }

    // The panel defaults are passed as they stand, without the merge and the overrides that the
    // bar gauge applies.
    const Field working = found->copyWith(std::nullopt, std::nullopt, std::nullopt, *defaults);
    const QMap<QString, double> reduced = reduceField({ReducerID::lastNotNull}, working);
    const double value = reduced.value(reducerName(ReducerID::lastNotNull), std::nan(""));
    const DisplayValue shown = getDisplayProcessor(working, theme)(QJsonValue(value));

    // Theme lookup comes first because a step's colour may be a name, which then has to be parsed.
    const ResolveName resolve = [&theme](const QString &name) {
        return gaugeParseColor(theme.getColorByName(name));
    };
    if (defaults->thresholds)
        gauge.bands = bandsFromSteps(resolve, defaults->thresholds->steps, gauge.max, gauge.min);
    gauge.value = shown.numeric;
    // Prefix "$", text "12" and suffix " k" give the value text "$12" and the unit " k".
    gauge.valueText = shown.prefix.value_or(QString()) + shown.text;
    gauge.unit = shown.suffix.value_or(QString());
    gauge.color = shown.color && !shown.color->isEmpty() ? gaugeParseColor(*shown.color) : colors.textPrimary;
    gauge.state = isStale ? ds::GaugeState::stale : ds::GaugeState::normal;
    return gauge;
}

} // namespace korvo
