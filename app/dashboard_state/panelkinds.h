#pragma once
// The panel kinds every screen that shows dashboard panels shares: one row
// per renderer with what the tile, the grid, the summary, the banks and the
// overview need to know of it. A new kind is one row here and its renderer's
// own folder.

#include "core/kernel/providers.h"
#include "data/sitedata/model/dashboard.h"
#include "rendering/panels/panelrouter.h"

#include <QString>

#include <span>

namespace korvo {

// How a kind's height is told in the compact flow.
enum class CompactHeight {
    singleValue,   // the single-value card (or its bank, when taller)
    fixed,         // compactHeight px
    perRow,        // compactHeight px per authored row
    clampedPerRow, // compactHeight px per authored row, within 120–400 px
};

// How the overview shows a panel of the kind in a slot.
enum class OverviewSlot {
    gauge,       // a gauge
    reading,     // a status word when it has value mappings, else a value
    chart,       // a trend, shown in the trend band
    passthrough, // the panel's own renderer
};

struct PanelKind {
    PanelRenderer renderer = PanelRenderer::unsupported;
    // The tile loads the panel's data (rows and text panels load none).
    bool loadsData = true;
    // The tile rebuilds when the moving window slides; the others read it once.
    bool followsWindow = false;
    // One value per field: summarised, capped, paired in the compact flow.
    bool singleValue = false;
    // Its bars may stack into a bank taller than one card.
    bool bank = false;
    // Comfortable density: at most this many rows; 0 for the authored height.
    int comfortableMaxRows = 0;
    // Compact density: rows taken side by side and stacked; 0 for the
    // authored height scaled to the compact row.
    int compactRows = 0;
    int compactRowsStacked = 0;
    CompactHeight compactHeightRule = CompactHeight::clampedPerRow;
    double compactHeight = 30;
    // The overview's slot for a panel of the kind.
    OverviewSlot overviewSlot = OverviewSlot::passthrough;
    // The renderer's QML component; empty shows UnsupportedPanel.
    const char *component = nullptr;
};

// Every kind, `unsupported` last.
[[nodiscard]] std::span<const PanelKind> panelKinds();
[[nodiscard]] const PanelKind &panelKind(PanelRenderer renderer);
[[nodiscard]] const PanelKind &panelKindOf(const QString &type);
[[nodiscard]] inline const PanelKind &panelKindOf(const Panel &panel) { return panelKindOf(panel.type); }

// A section header ("row").
[[nodiscard]] inline bool isSectionRow(const Panel &panel) { return panelKindOf(panel).renderer == PanelRenderer::row; }
// "stat", "gauge" and "bargauge".
[[nodiscard]] inline bool isSingleValue(const QString &type) { return panelKindOf(type).singleValue; }
// A chart drawn by the recorder ("timeseries").
[[nodiscard]] inline bool isChart(const Panel &panel) { return panelKindOf(panel).renderer == PanelRenderer::recorder; }

// The component column of the table.
[[nodiscard]] PanelRendererComponents panelKindComponents();
// Where the tiles find each renderer's component: the table's column unless
// the container overrides it (a test trying a component of its own).
extern const Provider<PanelRendererComponents> panelRendererComponentsProvider;

} // namespace korvo
