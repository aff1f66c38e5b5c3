#include "data/sitedata/trace/paneltrace.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

QString traceNumberText(double value, const std::optional<int> &decimals, const std::optional<QString> &unit)
{
    QString text = decimals && *decimals >= 0
                       ? QLocale::c().toString(value, 'f', std::min(*decimals, 20))
                       : QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    if (unit && !unit->isEmpty())
        text += u' ' + *unit;
    return text;
}

// The colour of the step `value` falls in: the last step whose value it
// reaches, the base step (no value) below all others. Percentage steps are
// measured against min..max.
std::optional<QString> traceThresholdColour(const ThresholdsConfig &thresholds, double value, double min, double max)
{
    double measured = value;
    if (thresholds.mode == ThresholdsMode::percentage) {
        if (!(max > min))
            return std::nullopt;
        measured = (value - min) / (max - min) * 100.0;
    }
    std::optional<QString> colour;
    double reached = -std::numeric_limits<double>::infinity();
    for (const ThresholdStep &step : thresholds.steps) {
        const double floor = step.value.value_or(-std::numeric_limits<double>::infinity());
        if (measured >= floor && (floor >= reached || !colour)) {
            reached = floor;
            colour = step.color;
        }
    }
    return colour;
}

} // namespace

PanelFrameSummary summarisePanelFrames(const QList<DataFrame> &frames, const Panel &panel)
{
    const std::optional<FieldConfigDefaults> panelDefaults =
        panel.fieldConfig ? std::optional(panel.fieldConfig->defaults) : std::nullopt;
    PanelFrameSummary summary;
    const Field *first = nullptr;
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            if (field.type() == FieldType::time)
                continue;
            ++summary.seriesCount;
            summary.pointCount += static_cast<int>(field.values().size());
            if (!first)
                first = &field;
        }
    }

    const auto pick = [&](auto member) {
        using Value = std::remove_cvref_t<decltype(FieldConfigDefaults{}.*member)>;
        if (first && first->config() && ((*first->config()).*member))
            return Value((*first->config()).*member);
        if (panelDefaults)
            return Value((*panelDefaults).*member);
        return Value();
    };
    summary.unit = pick(&FieldConfigDefaults::unit);
    const std::optional<int> decimals = pick(&FieldConfigDefaults::decimals);
    const std::optional<ThresholdsConfig> thresholds = pick(&FieldConfigDefaults::thresholds);
    if (!first)
        return summary;

    const FieldValues &values = first->values();
    for (qsizetype row = 0; row < values.size(); ++row) {
        if (values.kind(row) != CellKind::number)
            continue;
        const double value = values.number(row);
        if (std::isnan(value))
            continue;
        summary.lastValue = value;
        summary.minValue = summary.minValue ? std::min(*summary.minValue, value) : value;
        summary.maxValue = summary.maxValue ? std::max(*summary.maxValue, value) : value;
    }
    if (!summary.lastValue)
        return summary;
    summary.lastText = traceNumberText(*summary.lastValue, decimals, summary.unit);
    summary.minText = traceNumberText(*summary.minValue, decimals, summary.unit);
    summary.maxText = traceNumberText(*summary.maxValue, decimals, summary.unit);
    if (thresholds) {
        const double min = pick(&FieldConfigDefaults::min).value_or(*summary.minValue);
        const double max = pick(&FieldConfigDefaults::max).value_or(*summary.maxValue);
        summary.thresholdState = traceThresholdColour(*thresholds, *summary.lastValue, min, max);
    }
    return summary;
}

void PanelTraceStore::record(PanelTrace trace)
{
    m_traces.removeIf([&trace](const PanelTrace &held) {
        return held.dashboardUid == trace.dashboardUid && held.panelId == trace.panelId;
    });
    m_traces.append(std::move(trace));
    while (m_traces.size() > capacity)
        m_traces.removeFirst();
}

std::optional<PanelTrace> PanelTraceStore::traceFor(const QString &dashboardUid, int panelId) const
{
    for (const PanelTrace &trace : m_traces) {
        if (trace.dashboardUid == dashboardUid && trace.panelId == panelId)
            return trace;
    }
    return std::nullopt;
}

const Provider<std::shared_ptr<PanelTraceStore>> panelTraceStoreProvider(
    u"panelTraceStoreProvider"_s, [](Ref &) { return std::make_shared<PanelTraceStore>(); }, KeepAlive);

} // namespace korvo
