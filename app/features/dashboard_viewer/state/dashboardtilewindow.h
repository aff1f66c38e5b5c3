#pragma once

// Which placed cells of the dashboard grid have a tile. A tile costs
// megabytes and milliseconds to make, so only the cells in and near the
// viewport get one: those within one screen above or below it, and, so that
// a small scroll back and forth makes nothing anew, those that have one
// already keep it while within two screens. Pinned panels (the one holding
// keyboard focus) keep theirs wherever they are.

#include "features/dashboard_viewer/state/dashboardgridengine.h"

#include <QList>
#include <QSet>

namespace korvo {

struct DashboardTileWindow {
    static constexpr double makeMargin = 1.0; // screens above and below
    static constexpr double keepMargin = 2.0;

    // The scroll content's vertical span of cell `index` of the plan.
    [[nodiscard]] static std::pair<double, double> spanOf(const DashboardGridPlan &plan, qsizetype index);

    // The positions in plan.cells of the cells that should have a tile with
    // the viewport at `offset` (scroll content coordinates) and `height` tall,
    // the most urgent first: those in the viewport top down, then the others
    // nearest first. `live` holds the panel ids that have a tile now. None
    // before the viewport has a height.
    [[nodiscard]] static QList<qsizetype> wanted(const DashboardGridPlan &plan, double offset, double height,
                                                 const QSet<int> &live, const QSet<int> &pinned);
};

} // namespace korvo
