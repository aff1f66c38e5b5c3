/*
 * Ranks the placed grid cells by their distance from the viewport and returns the ones near enough
 * to have a tile. wanted() measures each cell with spanOf(), so both work in scroll content
 * coordinates. Nothing is remembered between calls: the live and pinned ids come in each time.
 */
#include "features/dashboard_viewer/state/dashboardtilewindow.h"

#include <algorithm>
#include <cmath>

namespace korvo {

std::pair<double, double> DashboardTileWindow::spanOf(const DashboardGridPlan &plan, qsizetype index)
{
    const QRectF &rect = plan.cells.at(index).rect;
    // A zoom that is zero, negative or not finite counts as 1.
    const double zoom = std::isfinite(plan.zoom) && plan.zoom > 0 ? plan.zoom : 1.0;
    return {plan.pageOrigin.y() + rect.top() * zoom, plan.pageOrigin.y() + rect.bottom() * zoom};
}

QList<qsizetype> DashboardTileWindow::wanted(const DashboardGridPlan &plan, double offset, double height,
                                             const QSet<int> &live, const QSet<int> &pinned)
{
    QList<qsizetype> out;
    // No distance can be ranked without a usable viewport, so just the pinned cells are returned,
    // in plan order.
    if (!std::isfinite(offset) || !std::isfinite(height) || !(height > 0)) {
        for (qsizetype i = 0; i < plan.cells.size(); ++i) {
            if (pinned.contains(plan.cells.at(i).panelId))
                out.append(i);
        }
        return out;
    }
    const double top = offset;
    const double bottom = offset + height;
    struct Ranked {
        double distance;
        double top;
        qsizetype index;
    };
    QList<Ranked> ranked;
    for (qsizetype i = 0; i < plan.cells.size(); ++i) {
        const auto [cellTop, cellBottom] = spanOf(plan, i);
        // 0 inside the viewport, else how far the cell is from it.
        const double distance = cellBottom < top ? top - cellBottom : cellTop > bottom ? cellTop - bottom : 0.0;
        const int id = plan.cells.at(i).panelId;
        // With a height of 800, a cell 1000 away gets no new tile (limit 800) but keeps one it has
        // (limit 1600).
        const double margin = (live.contains(id) ? keepMargin : makeMargin) * height;
        if (distance <= margin || pinned.contains(id))
            ranked.append({distance, cellTop, i});
    }
    // Cells in view all have distance 0, so their top decides, and equal ones stay in plan order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return a.distance != b.distance ? a.distance < b.distance : a.top < b.top;
    });
    out.reserve(ranked.size());
    for (const Ranked &entry : ranked)
        out.append(entry.index);
    return out;
}

} // namespace korvo
