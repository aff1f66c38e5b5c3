/*
 * Adds formatted texts and a threshold state to the counts that countPanelFrames gives. Unit,
 * decimals and thresholds are settled first, from the primary field's own configuration or the
 * panel defaults, because the formatting and grading that follow both read them. The override at
 * the end puts the summariser behind panelFrameSummariserProvider.
 */
#include "rendering/readings/panelframesummariser.h"

#include "grafana_compat/formats/valueformats.h"
#include "rendering/readings/readinghealth.h"

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

// Walks the frames in order and takes the first field that is not a time field, whatever else its
// type. Null when there is none, which leaves the settings to the panel defaults.
const Field *summaryPrimaryField(const QList<DataFrame> &frames)
{
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            if (field.type() != FieldType::time)
                return &field;
        }
    }
    return nullptr;
}

std::optional<ReportThresholdState> summaryThresholdState(HealthLevel level)
{
    switch (level) {
    case HealthLevel::healthy:
        return ReportThresholdState::ok;
    case HealthLevel::warning:
        return ReportThresholdState::warning;
    case HealthLevel::alarm:
        return ReportThresholdState::critical;
    case HealthLevel::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace

PanelFrameSummary summarisePanelFrames(const QList<DataFrame> &frames, const Panel &panel)
{
    PanelFrameSummary summary = countPanelFrames(frames, panel);
    const Field *primary = summaryPrimaryField(frames);
    const FieldConfigDefaults *own = primary && primary->config() ? &*primary->config() : nullptr;
    const FieldConfigDefaults *defaults = panel.fieldConfig ? &panel.fieldConfig->defaults : nullptr;
    // Looks up one setting at a time, so a field with its own unit but no thresholds keeps that
    // unit and still takes the panel's thresholds.
    const auto pick = [&](auto member) {
        using Value = std::remove_cvref_t<decltype(FieldConfigDefaults{}.*member)>;
        if (own && own->*member)
            return Value(own->*member);
        return defaults ? Value(defaults->*member) : Value();
    };
    summary.unit = pick(&FieldConfigDefaults::unit);
    const std::optional<int> decimals = pick(&FieldConfigDefaults::decimals);
    const std::optional<ThresholdsConfig> thresholds = pick(&FieldConfigDefaults::thresholds);

    const ValueFormatter format = getValueFormat(summary.unit);
    // An absent value stays absent instead of becoming an empty or zero text.
    const auto text = [&](const std::optional<double> &value) -> std::optional<QString> {
        if (!value)
            return std::nullopt;
        const FormattedValue formatted = format(*value, FormatOptions{decimals, std::nullopt, false, std::nullopt});
        return formatted.prefix.value_or(QString()) + formatted.text + formatted.suffix.value_or(QString());
    };
    summary.lastText = text(summary.lastValue);
    summary.minText = text(summary.minValue);
    summary.maxText = text(summary.maxValue);
    // No range goes along, so in percentage mode a last value of 85 meets a step at 80 directly.
    summary.thresholdState = summaryThresholdState(readingHealth(thresholds, summary.lastValue));
    return summary;
}

Override panelFrameSummariserOverride()
{
    return overrideWithValue(panelFrameSummariserProvider, PanelFrameSummariser(&summarisePanelFrames));
}

} // namespace korvo
