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

#include <memory>
#include <optional>
#include <utility>

namespace korvo {

enum class ReportPanelState { ok, error, loading, nodata };

struct PanelTrace {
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
    std::optional<QString> thresholdState;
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
    std::optional<QString> thresholdState;
    std::optional<QString> unit;

    friend bool operator==(const PanelFrameSummary &, const PanelFrameSummary &) = default;
};

// Counts every non-time field over all frames and its values; last, min and
// max over the numeric, non-NaN values of the first such field. The texts are
// plain numbers with the field's decimals (else the panel's) and the unit id
// after a blank; the threshold state is the colour of the threshold step the
// last value falls in (field thresholds first, else the panel's).
[[nodiscard]] PanelFrameSummary summarisePanelFrames(const QList<DataFrame> &frames, const Panel &panel);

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
    [[nodiscard]] qsizetype size() const { return m_traces.size(); }

private:
    QList<PanelTrace> m_traces;
};

// Keep-alive: the one store of the run.
extern const Provider<std::shared_ptr<PanelTraceStore>> panelTraceStoreProvider;

} // namespace korvo
