#pragma once
// The breach inspector worked out apart from its sheet: the equipment named
// (remembered when the panel drops out), the reading against the limit it
// crossed, the threshold ribbon's bands and labels, the recent history with
// its statistics, and when the reading came back inside its limits. The
// state lives as long as the sheet.

#include "dashboard_state/overview/overviewsnapshot.h"
#include "design_system/components/alarms/breachdirection.h"
#include "design_system/components/instruments/instrumentscale.h"
#include "design_system/components/instruments/thresholdribbonpainter.h"
#include "design_system/tokens/fernlocolors.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

namespace breachinspectortexts {
inline QString equipment() { return QStringLiteral("Equipment"); }
inline QString unwatched()
{
    return QStringLiteral("Outside configured limits with no alert rule watching it \u2014 no one is paged for this.");
}
inline QString noReading() { return QStringLiteral("No current reading \u2014 this panel is no longer reporting."); }
inline QString noOnset() { return QStringLiteral("No onset recorded \u2014 an alert rule would time-stamp this breach."); }
inline QString openPanel() { return QStringLiteral("Open panel"); }
inline QString backInsidePrefix() { return QStringLiteral("Back inside limits \u00b7 "); }
// "critical threshold breach" / "warning threshold breach".
QString glyphLabel(bool critical);
// "LAST <n> SAMPLES".
QString samplesCaption(qsizetype count);
inline QString last() { return QStringLiteral("LAST"); }
inline QString min() { return QStringLiteral("MIN"); }
inline QString max() { return QStringLiteral("MAX"); }
inline QString mean() { return QStringLiteral("MEAN"); }
} // namespace breachinspectortexts

// The history and statistics use at most this many of the latest samples.
inline constexpr qsizetype kInspectorSamples = 200;

// "<|value − limit|> above|below the red|amber limit", or "At the red|amber
// limit"; none without a limit or a number.
[[nodiscard]] std::optional<QString> comparisonSentence(const PanelReading &reading,
                                                        const std::optional<BreachInfo> &limit);

// The line under the figure while in breach: "▲ " / "▼ " (none at the
// limit), then "at limit" or "limit <formatted limit>".
struct InspectorLimitLine {
    QString arrow;
    QString text;

    friend bool operator==(const InspectorLimitLine &, const InspectorLimitLine &) = default;
};
[[nodiscard]] InspectorLimitLine inspectorLimitLine(const PanelReading &reading, const BreachInfo &limit);

// The ribbon of a reading's threshold steps: steps sorted ascending (a base
// step first), one band per step up to the next (infinite at the ends), one
// label per step with a value, the crossed limit's emphasised while in breach.
struct InspectorRibbon {
    QList<ThresholdStep> steps;
    QList<ds::GaugeBand> bands;
    QList<ds::RibbonLabel> labels;
    QString accessible;
};
[[nodiscard]] InspectorRibbon inspectorRibbonOf(const PanelReading &reading, const std::optional<BreachInfo> &limit,
                                                bool inBreach, const QColor &breachColor,
                                                const KorvoGrafanaTheme &theme, const QColor &fallback,
                                                const std::optional<QString> &sentence);

// The latest 200 samples and what is said of them. Minimum, maximum and mean
// count only the finite samples; none when no sample is finite.
struct InspectorHistory {
    QList<double> samples;
    bool sparkline = false; // two samples or more
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> mean;
};
[[nodiscard]] InspectorHistory inspectorHistoryOf(const QList<double> &samples);

// Everything one build of the sheet shows.
struct BreachInspectorView {
    QString equipment;
    bool hasReading = false;
    HealthLevel health = HealthLevel::unknown;
    bool inBreach = false;
    bool critical = false; // the glyph: critical at alarm, warning otherwise
    QString glyphLabel;
    QString valueText;
    QColor readingColor;
    QColor breachColor;
    std::optional<InspectorLimitLine> limitLine;
    std::optional<QString> sentence;
    std::optional<QDateTime> backInside;
    double value = 0;
    InspectorRibbon ribbon;
    QList<double> marks; // every sample of the reading
    InspectorHistory history;
    std::optional<double> limitValue;
    std::optional<qsizetype> breachIndex;
    QString lastText;
    QString minText;
    QString maxText;
    QString meanText;
};

// The state of one open sheet: the name last shown and when the reading came
// back inside its limits.
class BreachInspectorState {
public:
    explicit BreachInspectorState(int panelId) : m_panelId(panelId) {}

    [[nodiscard]] int panelId() const { return m_panelId; }
    BreachInspectorView build(const OverviewSnapshot *snapshot, const KorvoGrafanaTheme &theme,
                              const ds::FernloColors &colors, const std::function<QDateTime()> &now);

private:
    int m_panelId = 0;
    std::optional<QString> m_rememberedName;
    std::optional<QDateTime> m_backInside;
};

} // namespace korvo
