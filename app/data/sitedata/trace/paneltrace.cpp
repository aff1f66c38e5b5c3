/*
 * Reduces a panel's frames to counts and values, and keeps the latest trace per panel in a bounded
 * list. record() holds that list to one trace per dashboard and panel, in the order recorded, and
 * both lookups depend on this. The summariser is handed out through a provider, so it can be
 * replaced without touching its callers.
 */
#include "data/sitedata/trace/paneltrace.h"

#include <algorithm>
#include <cmath>

namespace korvo {

using namespace Qt::StringLiterals;

PanelFrameSummary countPanelFrames(const QList<DataFrame> &frames, const Panel &)
{
    // Two frames, each with a time and a value field of three rows, give 2 series and 6 points.
    // The values come from the first non-time field alone: 4, NaN, 2 gives last 2, minimum 2,
    // maximum 4. If that field holds no numbers, later fields are not tried.
    PanelFrameSummary summary;
    const Field *primary = nullptr;
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            if (field.type() == FieldType::time)
                continue;
            ++summary.seriesCount;
            summary.pointCount += static_cast<int>(field.values().size());
            if (!primary)
                primary = &field;
        }
    }
    if (!primary)
        return summary;

    const FieldValues &values = primary->values();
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
    return summary;
}

const Provider<PanelFrameSummariser> panelFrameSummariserProvider(
    u"panelFrameSummariserProvider"_s, [](Ref &) { return PanelFrameSummariser(&countPanelFrames); }, KeepAlive);

void PanelTraceStore::record(PanelTrace trace)
{
    // The older trace is removed before the new one is moved from, as the comparison still reads
    // it. With room for two, recording A, B, A, C leaves A and C: the second A went to the end, so
    // B is dropped.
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

QList<PanelTrace> PanelTraceStore::forDashboard(const QString &dashboardUid) const
{
    QList<PanelTrace> out;
    for (const PanelTrace &trace : m_traces) {
        if (trace.dashboardUid == dashboardUid)
            out.append(trace);
    }
    return out;
}

const Provider<std::shared_ptr<PanelTraceStore>> panelTraceStoreProvider(
    u"panelTraceStoreProvider"_s, [](Ref &) { return std::make_shared<PanelTraceStore>(); }, KeepAlive);

} // namespace korvo
