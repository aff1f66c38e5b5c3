#pragma once
// The last query outcome of each panel, as a field report captures it: the
// panel data pipeline records a trace after every run that was not cancelled.

#include "core/kernel/providers.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace korvo {

enum class ReportPanelState { ok, error, loading, nodata };
enum class ReportThresholdState { ok, warning, critical };

struct PanelTrace {
    // The site whose dashboard it is: dashboards of two sites may share a
    // uid, and a report never shows one site's panel under another.
    QString siteSlug;
    QString dashboardUid;
    int panelId = 0;
    QString title;
    QString type;
    ReportPanelState state = ReportPanelState::ok;
    std::optional<QString> error;
    qint64 fromMs = 0;
    qint64 toMs = 0;
    qint64 intervalMs = 0;
    int seriesCount = 0;
    int pointCount = 0;
    std::optional<double> lastValue;
    std::optional<double> minValue;
    std::optional<double> maxValue;
    std::optional<QString> lastText;
    std::optional<QString> minText;
    std::optional<QString> maxText;
    std::optional<QString> unit;
    std::optional<ReportThresholdState> thresholdState;
    bool servedFromCache = false;
    std::optional<QDateTime> fetchedAt;
    qint64 queryMs = 0;

    friend bool operator==(const PanelTrace &, const PanelTrace &) = default;
};

// What the frames of one panel run amount to.
struct PanelFrameSummary {
    std::optional<QString> lastText;
    std::optional<double> lastValue;
    std::optional<QString> maxText;
    std::optional<double> maxValue;
    std::optional<QString> minText;
    std::optional<double> minValue;
    int pointCount = 0;
    int seriesCount = 0;
    std::optional<ReportThresholdState> thresholdState;
    std::optional<QString> unit;

    friend bool operator==(const PanelFrameSummary &, const PanelFrameSummary &) = default;
};

// Counts every non-time field over all frames and its values; last, min and
// max over the numeric, non-NaN values of the first such field (the primary
// field). Texts, unit and threshold state stay absent: writing them takes the
// dashboard's display rules, which live above this layer.
[[nodiscard]] PanelFrameSummary countPanelFrames(const QList<DataFrame> &frames, const Panel &panel);

// The frame summary written into each trace. The default only counts
// (countPanelFrames); start-up overrides it with the rendering layer's, which
// also formats the values and grades the last one against the thresholds.
using PanelFrameSummariser = std::function<PanelFrameSummary(const QList<DataFrame> &, const Panel &)>;
extern const Provider<PanelFrameSummariser> panelFrameSummariserProvider;

// The newest trace per (dashboard uid, panel id), at most 128, oldest dropped
// first. Touched only on the UI thread.
class PanelTraceStore {
public:
    static constexpr qsizetype capacity = 128;

    // Replaces the panel's trace and makes it the newest.
    void record(PanelTrace trace);
    // Oldest first.
    [[nodiscard]] QList<PanelTrace> traces() const { return m_traces; }
    [[nodiscard]] std::optional<PanelTrace> traceFor(const QString &dashboardUid, int panelId) const;
    // The traces of one dashboard, oldest recorded first.
    [[nodiscard]] QList<PanelTrace> forDashboard(const QString &dashboardUid) const;
    [[nodiscard]] qsizetype size() const { return m_traces.size(); }

private:
    QList<PanelTrace> m_traces;
};

// Keep-alive: the one store of the run.
extern const Provider<std::shared_ptr<PanelTraceStore>> panelTraceStoreProvider;

} // namespace korvo
