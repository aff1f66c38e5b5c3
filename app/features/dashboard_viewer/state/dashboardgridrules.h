#pragma once

// The dashboard grid's sizing rules: how many rows a panel takes, page
// margins, content heights, the fill zoom and the compact flow's rows. Pure
// functions; DashboardGridEngine puts them together.

#include "dashboard_state/panelkinds.h"
#include "design_system/tokens/fernlospacing.h"
#include "features/dashboard_viewer/state/dashboarddensity.h"
#include "grafana_compat/grid/gridlayout.h"
#include "data/sitedata/model/dashboard.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

// Panel id to the least number of rows it needs (bar-gauge banks).
using MinRows = QHash<int, int>;

// The larger of floor and 32 from 1200 px, 24 from 600 px; below that floor.
[[nodiscard]] double dashboardPageMargin(const ds::FernloSpacing &spacing, double width, double floor);

// Rows a panel of `type`, authored `h` rows high, takes in `density`.
[[nodiscard]] int cellRows(const QString &type, int h, DashboardDensity density, bool stacked);

// Each panel with h = max(cellRows, its minRows entry). The list is copied
// only when some height changes; otherwise `panels` itself comes back.
[[nodiscard]] std::shared_ptr<const QList<Panel>>
capSingleValuePanels(const std::shared_ptr<const QList<Panel>> &panels, DashboardDensity density,
                     const MinRows &minRows, bool stacked);

// Pixel width of the narrowest single-value panel at `columnWidth`; none
// without one.
[[nodiscard]] std::optional<double> narrowestSingleValueWidth(const QList<Panel> &panels, double columnWidth,
                                                              double gap);

// The content width at which the narrowest single-value panel is exactly
// 160 × scale wide (infinite for a zero-width one); none without one.
[[nodiscard]] std::optional<double> ledgerFloorGridWidth(const QList<Panel> &panels, double gap, double scale);

// Height of the laid-out cells with their top and bottom gaps, one gap more
// when a section header ends on the last row.
[[nodiscard]] double gridContentHeight(const QList<GridItem> &cells,
                                       const std::function<bool(const GridItem &)> &isRow, double gap, double unit);

// The zoom that makes a short page fill the viewport: 1 unless fill applies
// in compact density with finite, positive sizes and floor ≤ width; then
// viewport / content, at most 1.6 and width / floor, never below 1.
[[nodiscard]] double dashboardFillFactor(DashboardDensity density, bool fillApplies, double floor,
                                         double contentHeight, double viewportHeight, double width);

// A panel's height in the compact flow (`h`: its capped rows).
[[nodiscard]] double compactCellHeight(const QString &type, int h, std::optional<double> bankHeight,
                                       DashboardDensity density, double scale);

// One row of the compact flow: one or two cells and its pixel height.
struct CompactFlowRow {
    QList<GridItem> cells;
    double height = 0;

    friend bool operator==(const CompactFlowRow &, const CompactFlowRow &) = default;
};

// The compact flow's rows: single-value cells two to a row when `pairs`,
// everything else on a row of its own, in the cells' order.
[[nodiscard]] QList<CompactFlowRow>
compactFlow(const QList<GridItem> &cells, const std::function<std::optional<double>(const GridItem &)> &bankHeight,
            DashboardDensity density, bool pairs, const std::function<QString(const GridItem &)> &typeOf,
            double scale);

} // namespace korvo
