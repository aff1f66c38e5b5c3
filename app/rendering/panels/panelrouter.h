#pragma once
// The panel router: chooses the renderer of a dashboard panel by its type and
// what it is given. Pure: it describes the view and builds none. The view
// side looks the renderer's QML component up in PanelRendererComponents; a
// renderer without one yet shows UnsupportedPanel.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "data/timewindow/timerange.h"
#include "rendering/panels/recorderfeeds.h"
#include "rendering/panels/sectioncounts.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvo {

enum class PanelRenderer {
    stat,          // "stat"
    recorder,      // "timeseries"
    table,         // "table"
    gauge,         // "gauge"
    stateTimeline, // "state-timeline"
    bargauge,      // "bargauge"
    piechart,      // "piechart"
    text,          // "text"
    row,           // "row"
    unsupported,   // every other type
};

// The renderer of a panel type (compared exactly, case-sensitive).
[[nodiscard]] PanelRenderer panelRendererFor(const QString &type);
// The renderer's element name: "StatPanel", "RecorderPanel", ... "UnsupportedPanel".
[[nodiscard]] QString panelRendererName(PanelRenderer renderer);

// What buildPanel takes besides its four positional inputs. The recorder's
// history loader and pan feed are objects of the recorder (not owned).
struct PanelBuildOptions {
    QPointer<RecorderHistoryLoader> historyLoader;
    bool isStale = false;
    QPointer<RecorderPanFeed> panFeed;
    std::optional<QDateTime> staleTimestamp;
};

// The chosen renderer with exactly the inputs it is given: frames and theme
// for the data renderers, the time range for the state timeline only, the
// history loader and pan feed for the recorder only, the all-zero counts for
// a row; the text, row and unsupported panels take the panel alone.
struct PanelBuild {
    PanelRenderer renderer = PanelRenderer::unsupported;
    Panel panel;
    QList<DataFrame> frames;
    std::optional<KorvoGrafanaTheme> theme;
    std::optional<TimeRange> timeRange;
    bool isStale = false;
    std::optional<QDateTime> staleTimestamp;
    QPointer<RecorderHistoryLoader> historyLoader;
    QPointer<RecorderPanFeed> panFeed;
    std::optional<SectionCounts> sectionCounts;
};

[[nodiscard]] PanelBuild buildPanel(const QList<DataFrame> &frames, const Panel &panel,
                                    const KorvoGrafanaTheme &theme, const TimeRange &timeRange,
                                    const PanelBuildOptions &options = {});

// The notice of an unsupported panel: "Unsupported panel type: " + type.
[[nodiscard]] QString unsupportedPanelText(const QString &type);

// Where the view finds each renderer's QML component: a renderer without one
// (and `unsupported`) shows UnsupportedPanel. A value; the panel-kind table
// fills it and a provider holds it.
class PanelRendererComponents {
public:
    // Ignored for `unsupported`.
    void set(PanelRenderer renderer, const QUrl &component);
    // The set component, else the UnsupportedPanel component.
    [[nodiscard]] QUrl componentFor(PanelRenderer renderer) const;
    [[nodiscard]] static QUrl unsupportedComponent();

    friend bool operator==(const PanelRendererComponents &, const PanelRendererComponents &) = default;

private:
    QMap<PanelRenderer, QUrl> m_components;
};

} // namespace korvo
