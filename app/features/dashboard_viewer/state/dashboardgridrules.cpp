/*
 * Turns panel kinds, densities and pixel sizes into row counts, heights, margins and a zoom, with
 * no state kept between calls. For the proportional grid, capSingleValuePanels sets the row counts
 * through cellRows before cells are placed, gridContentHeight measures the placed cells, and
 * dashboardFillFactor derives the zoom from such a height. For the compact flow, compactFlow sizes
 * each cell through compactCellHeight and groups the cells into rows.
 */
#include "features/dashboard_viewer/state/dashboardgridrules.h"

#include "design_system/theme/korvoformfactor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {
using namespace Qt::StringLiterals;

double dashboardPageMargin(const ds::FernloSpacing &spacing, double width, double floor)
{
    if (width >= ds::kLargeBreakpoint)
        return std::max(floor, spacing.gutterLarge);
    if (width >= ds::kMediumBreakpoint)
        return std::max(floor, spacing.gutterMedium);
    return floor;
}

int cellRows(const QString &type, int h, DashboardDensity density, bool stacked)
{
    const PanelKind &kind = panelKindOf(type);
    if (density == DashboardDensity::comfortable)
        return kind.comfortableMaxRows > 0 ? std::min(h, kind.comfortableMaxRows) : h;
    // A kind without a fixed compact count has its authored rows converted below: h = 4 gives (152
    // - 4) / 24 = 6.17, so 7 rows.
    if (kind.compactRows > 0)
        return stacked ? kind.compactRowsStacked : kind.compactRows;
    // In double and back within int, whatever h is.
    const double rows = std::ceil((38.0 * h - 4.0) / 24.0);
    return static_cast<int>(std::clamp(rows, 0.0, double(std::numeric_limits<int>::max())));
}

std::shared_ptr<const QList<Panel>> capSingleValuePanels(const std::shared_ptr<const QList<Panel>> &panels,
                                                         DashboardDensity density, const MinRows &minRows,
                                                         bool stacked)
{
    if (!panels)
        return panels;
    std::shared_ptr<QList<Panel>> copy;
    for (qsizetype i = 0; i < panels->size(); ++i) {
        const Panel &panel = panels->at(i);
        // Runs for every panel, not only single-value ones. A bank's minimum beats the cap: 3
        // capped rows with a minimum of 6 give 6.
        const int rows = std::max(cellRows(panel.type, panel.gridPos.h, density, stacked), minRows.value(panel.id, 0));
        if (rows == panel.gridPos.h)
            continue;
        // Copied at the first change only. The caller's list is shared and is part of the engine's
        // memo keys, so it must stay as it is.
        if (!copy)
            copy = std::make_shared<QList<Panel>>(*panels);
        (*copy)[i].gridPos.h = rows;
    }
    if (!copy)
        return panels;
    return copy;
}

namespace {

// The narrowest single-value panel's width in columns, capped at 24.
std::optional<int> gridRulesNarrowestColumns(const QList<Panel> &panels)
{
    std::optional<int> narrowest;
    for (const Panel &panel : panels) {
        if (!isSingleValue(panel.type))
            continue;
        const int w = std::min(panel.gridPos.w, GridLayout::columns);
        narrowest = narrowest ? std::min(*narrowest, w) : w;
    }
    return narrowest;
}

} // namespace

std::optional<double> narrowestSingleValueWidth(const QList<Panel> &panels, double columnWidth, double gap)
{
    const std::optional<int> w = gridRulesNarrowestColumns(panels);
    if (!w)
        return std::nullopt;
    return std::max(0.0, *w * columnWidth + (*w - 1.0) * gap);
}

std::optional<double> ledgerFloorGridWidth(const QList<Panel> &panels, double gap, double scale)
{
    const std::optional<int> k = gridRulesNarrowestColumns(panels);
    if (!k)
        return std::nullopt;
    if (*k <= 0)
        return std::numeric_limits<double>::infinity();
    // Solves the panel's span for the column width, then adds up 24 columns and 23 gaps: k = 4,
    // gap 8 and scale 1 give (160 - 24) / 4 = 34, and 34 * 24 + 184 = 1000.
    return 23 * gap + (160 * scale - (*k - 1.0) * gap) / *k * 24;
}

double gridContentHeight(const QList<GridItem> &cells, const std::function<bool(const GridItem &)> &isRow, double gap,
                         double unit)
{
    // Summed in 64 bits, since y + h could overflow an int.
    qint64 rows = 0;
    for (const GridItem &cell : cells)
        rows = std::max<qint64>(rows, qint64(cell.y) + cell.h);
    // Without cells the inner part would be minus one gap; it is held at 0, which leaves the two
    // outer gaps. Ten rows of 30 with gaps of 8 give 300 + 72 + 16 = 388.
    double height = std::max(0.0, double(rows) * unit + (double(rows) - 1) * gap) + 2 * gap;
    const bool headerAtEnd = std::any_of(cells.begin(), cells.end(), [&](const GridItem &cell) {
        return qint64(cell.y) + cell.h == rows && isRow(cell);
    });
    if (rows > 0 && headerAtEnd)
        height += gap;
    return height;
}

double dashboardFillFactor(DashboardDensity density, bool fillApplies, double floor, double contentHeight,
                           double viewportHeight, double width)
{
    if (!fillApplies || density != DashboardDensity::compact)
        return 1;
    if (!std::isfinite(floor) || !std::isfinite(contentHeight) || !std::isfinite(viewportHeight) ||
        !std::isfinite(width))
        return 1;
    if (floor <= 0 || viewportHeight <= 0 || contentHeight <= 0 || floor > width)
        return 1;
    const double ratio = viewportHeight / contentHeight;
    if (ratio <= 1)
        return 1;
    // The width term keeps the unzoomed page from getting narrower than floor: a viewport of 900
    // over content of 600 asks for 1.5, but width 1380 over floor 1150 holds the zoom to 1.2.
    return std::min({ratio, 1.6, width / floor});
}

double compactCellHeight(const QString &type, int h, std::optional<double> bankHeight, DashboardDensity density,
                         double scale)
{
    const PanelKind &kind = panelKindOf(type);
    switch (kind.compactHeightRule) {
    case CompactHeight::singleValue: {
        const double base =
            density == DashboardDensity::compact ? std::max(0.0, 60 * scale + 8) : 100 * scale;
        // A bank can only raise the height; at scale 1 the base is 68 in compact density and 100
        // in comfortable.
        return bankHeight ? std::max(base, *bankHeight) : base;
    }
    case CompactHeight::fixed:
        return kind.compactHeight;
    case CompactHeight::perRow:
        return std::max(0.0, kind.compactHeight * h);
    case CompactHeight::clampedPerRow:
        break;
    }
    return std::clamp(kind.compactHeight * h, 120.0, 400.0);
}

QList<CompactFlowRow> compactFlow(const QList<GridItem> &cells,
                                  const std::function<std::optional<double>(const GridItem &)> &bankHeight,
                                  DashboardDensity density, bool pairs,
                                  const std::function<QString(const GridItem &)> &typeOf, double scale)
{
    QList<CompactFlowRow> rows;
    CompactFlowRow pending;
    const auto closePending = [&] {
        if (!pending.cells.isEmpty())
            rows.append(std::exchange(pending, CompactFlowRow{}));
    };
    for (const GridItem &cell : cells) {
        const QString type = typeOf(cell);
        const double height = compactCellHeight(type, cell.h, bankHeight(cell), density, scale);
        if (!pairs || !isSingleValue(type)) {
            // Closing the open pair first keeps the cells' order: single-value A, B and C followed
            // by another kind D give [A, B], [C], [D].
            closePending();
            rows.append(CompactFlowRow{{cell}, height});
            continue;
        }
        pending.height = pending.cells.isEmpty() ? height : std::max(pending.height, height);
        pending.cells.append(cell);
        if (pending.cells.size() == 2)
            closePending();
    }
    // A single-value cell still waiting for a partner at the end would otherwise be dropped.
    closePending();
    return rows;
}

} // namespace korvo
