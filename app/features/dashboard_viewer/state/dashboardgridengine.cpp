/*
 * Turns panels, density and available space into a DashboardGridPlan. layout picks the
 * proportional or the compact pass by width; both take their cells from _resolved and find the
 * input panel again by the cell's id text. The proportional pass depends on its order: column
 * width decides stacking, stacking and bank heights decide the cells, and the cells decide the
 * height. Two memos of one entry each change during a pass, so passes on one engine must not
 * overlap.
 */
#include "features/dashboard_viewer/state/dashboardgridengine.h"

#include "dashboard_state/panelkinds.h"
#include "design_system/theme/korvoformfactor.h"
#include "features/dashboard_viewer/state/panellayout.h"

#include <algorithm>
#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Panel id text to the position of the first panel with that id.
QHash<QString, qsizetype> gridEnginePanelIndex(const QList<Panel> &panels)
{
    QHash<QString, qsizetype> index;
    index.reserve(panels.size());
    // Runs backwards because insert replaces an earlier entry: with id 7 at positions 0 and 3,
    // position 0 is written last and stays.
    for (qsizetype i = panels.size() - 1; i >= 0; --i)
        index.insert(QString::number(panels.at(i).id), i);
    return index;
}

const QList<Panel> &gridEnginePanelsOf(const PanelList &list)
{
    static const QList<Panel> none;
    return list ? *list : none;
}

double gridEngineSpan(int cells, double size, double gap)
{
    return std::max(0.0, cells * size + (cells - 1.0) * gap);
}

} // namespace

std::optional<double> DashboardGridPlan::offsetOf(int panelId) const
{
    const auto it = offsets.constFind(panelId);
    if (it == offsets.constEnd())
        return std::nullopt;
    return *it;
}

double DashboardGridPlan::clamped(double offset) const
{
    // A viewport height that is not finite counts as 0. With extent 1000 and view 600 the limit is
    // 400, so an offset of 700 comes back as 400.
    const double view = std::isfinite(viewHeight) ? viewHeight : 0;
    const double limit = std::max(0.0, extent - view);
    if (!std::isfinite(offset))
        return 0;
    return std::clamp(offset, 0.0, limit);
}

DashboardGridEngine::DashboardGridEngine(BankHeightOf bankHeight)
    : m_bankHeight(std::move(bankHeight))
{
}

double DashboardGridEngine::gap(DashboardDensity density, const ds::FernloSpacing &spacing)
{
    return density == DashboardDensity::comfortable ? 8.0 : spacing.gridGap;
}

DashboardGridPlan DashboardGridEngine::layout(const DashboardGridInput &input)
{
    // The negated comparison sends a NaN width, the input's default, to the proportional pass.
    const bool proportional = !(input.width < ds::kMediumBreakpoint);
    return proportional ? _proportional(input) : _compact(input);
}

const DashboardGridEngine::Resolved &DashboardGridEngine::_resolved(const DashboardGridInput &input, bool fullWidth,
                                                                    bool stacked, const MinRows &minRows)
{
    // Panel lists compare by pointer, so a new list with equal content resolves again and a list
    // edited in place would go unnoticed. The key keeps the list alive, so its address cannot be
    // reused by another.
    ResolvedKey key{input.panels, fullWidth, input.density, stacked, minRows};
    if (m_resolvedKey && *m_resolvedKey == key)
        return m_resolved;
    const PanelList capped = capSingleValuePanels(input.panels, input.density, minRows, stacked);
    m_resolved.cells = resolvePanelLayout(capped, fullWidth);
    // Positions come from the uncapped list; capping changes heights but neither order nor count,
    // so they hold for both.
    m_resolved.index = gridEnginePanelIndex(gridEnginePanelsOf(input.panels));
    m_resolvedKey = std::move(key);
    return m_resolved;
}

std::optional<double> DashboardGridEngine::_bankHeight(const DashboardGridInput &input, const Panel &panel,
                                                       double width) const
{
    if (!panelKindOf(panel).bank || !m_bankHeight)
        return std::nullopt;
    const int bars = input.bankRows.value(panel.id, 0);
    if (bars <= 1)
        return std::nullopt;
    return m_bankHeight(panel, bars, width);
}

MinRows DashboardGridEngine::_bankMinRows(const DashboardGridInput &input, double columnWidth, double gap,
                                          double unit) const
{
    MinRows minRows;
    if (input.bankRows.isEmpty())
        return minRows;
    for (const Panel &panel : gridEnginePanelsOf(input.panels)) {
        const int w = std::min(panel.gridPos.w, GridLayout::columns);
        const std::optional<double> height = _bankHeight(input, panel, gridEngineSpan(w, columnWidth, gap));
        // n rows span n units and n - 1 gaps, so n is (height + gap) / (unit + gap) rounded up:
        // height 200, gap 8 and unit 30 give 208 / 38 = 5.47, so 6 rows. Clamping before the cast
        // keeps the value within int.
        if (height && std::isfinite(*height) && unit + gap > 0)
            minRows.insert(panel.id, static_cast<int>(std::clamp(std::ceil((*height + gap) / (unit + gap)), 0.0,
                                                                         double(GridPos::maxRows))));
    }
    return minRows;
}

double DashboardGridEngine::_authoredExtent(const DashboardGridInput &input, bool stacked, const MinRows &minRows,
                                            double gap, double unit)
{
    // This memo holds a pixel height, not grid cells, so gap and unit belong to its key.
    ExtentKey key{input.authoredPanels, input.density, stacked, minRows, gap, unit};
    if (m_extentKey && *m_extentKey == key)
        return m_extent;
    const PanelList capped = capSingleValuePanels(input.authoredPanels, input.density, minRows, stacked);
    const QList<GridItem> cells = compactPanelCells(gridEnginePanelsOf(capped), false);
    const QList<Panel> &authored = gridEnginePanelsOf(input.authoredPanels);
    QHash<QString, qsizetype> index = gridEnginePanelIndex(authored);
    m_extent = gridContentHeight(
        cells,
        [&](const GridItem &cell) {
            const qsizetype i = index.value(cell.i, -1);
            return i >= 0 && isSectionRow(authored.at(i));
        },
        gap, unit);
    m_extentKey = std::move(key);
    return m_extent;
}

DashboardGridPlan DashboardGridEngine::_proportional(const DashboardGridInput &input)
{
    const QList<Panel> &panels = gridEnginePanelsOf(input.panels);
    const double W = input.width;
    const double H = input.height;
    const double g = gap(input.density, input.spacing);
    const double m = dashboardPageMargin(input.spacing, W, g);
    const double e = W - 2 * m;
    // 24 columns share what 23 gaps leave: e = 1144 and g = 8 give (1144 - 184) / 24 = 40, and the
    // comfortable row unit is then 0.75 * 40 = 30, just at its cap.
    const double c = (e - 23 * g) / 24;
    const double u = input.density == DashboardDensity::comfortable ? std::min(0.75 * c, 30.0) : 20 * input.scale;

    const std::optional<double> narrowest = narrowestSingleValueWidth(panels, c, g);
    const bool stacked = narrowest && *narrowest < 160 * input.scale;
    const MinRows minRows = _bankMinRows(input, c, g, u);
    const Resolved &resolved = _resolved(input, false, stacked, minRows);
    const auto isRow = [&](const GridItem &cell) {
        const qsizetype i = resolved.index.value(cell.i, -1);
        return i >= 0 && isSectionRow(panels.at(i));
    };
    const double contentHeight = gridContentHeight(*resolved.cells, isRow, g, u);

    const bool fillApplies = input.fill && input.density == DashboardDensity::compact;
    double floor = 1150;
    if (fillApplies && !stacked) {
        // The grid width excludes the page margins, so W / e scales it up to a full width that
        // dashboardFillFactor can compare with W. An infinite result turns the zoom off there.
        if (const std::optional<double> gridWidth = ledgerFloorGridWidth(panels, g, input.scale))
            floor = std::max(1150.0, (*gridWidth + 0.5) * W / e);
    }
    // Measured on the authored sections, so the height behind the zoom does not follow sections
    // opened or closed since.
    const double fillHeight = fillApplies ? _authoredExtent(input, stacked, minRows, g, u) : contentHeight;
    const double t = dashboardFillFactor(input.density, fillApplies, floor, fillHeight - 2 * g, H - 2 * g, W);

    DashboardGridPlan plan;
    plan.compactFlow = false;
    plan.stacked = stacked;
    plan.gap = g;
    plan.zoom = t;
    plan.pageOrigin = QPointF(m, g);
    plan.pageWidth = e / t;
    plan.pageHeight = contentHeight - 2 * g;
    plan.viewportHeight = H - 2 * g;
    plan.viewHeight = H;
    // A zoomed page fills the viewport; a section opened since keeps the
    // part below it reachable.
    plan.extent = t == 1 ? contentHeight : std::max(H, plan.pageHeight * t + 2 * g);

    // The page is laid out e / t wide and zoomed by t afterwards, which brings it back to e: 1200
    // at a zoom of 1.5 is laid out 800 wide.
    const double zc = (e / t - 23 * g) / 24;
    plan.cells.reserve(resolved.cells->size());
    for (const GridItem &cell : *resolved.cells) {
        const qsizetype i = resolved.index.value(cell.i, -1);
        if (i < 0)
            continue;
        const bool row = isSectionRow(panels.at(i));
        // A section header's rect also takes the gap below it; gridContentHeight adds the same gap
        // when a header ends the page.
        const QRectF rect(cell.x * (zc + g), cell.y * (u + g), gridEngineSpan(cell.w, zc, g),
                          gridEngineSpan(cell.h, u, g) + (row ? g : 0));
        plan.cells.append(DashboardGridCell{panels.at(i).id, i, rect});
        // The top gap lies outside the zoomed page, so only the cell's part is multiplied by t: y
        // = 10, u = 20, g = 4 and t = 1.5 give 4 + 240 * 1.5 = 364. A repeated id keeps its first
        // cell's offset.
        if (!plan.offsets.contains(panels.at(i).id))
            plan.offsets.insert(panels.at(i).id, g + cell.y * (u + g) * t);
    }
    return plan;
}

DashboardGridPlan DashboardGridEngine::_compact(const DashboardGridInput &input)
{
    const QList<Panel> &panels = gridEnginePanelsOf(input.panels);
    const double W = input.width;
    const double g = gap(input.density, input.spacing);
    // Two columns and three gaps must fit with at least 160 px a column: W = 400 and g = 8 give
    // 188, so cells pair; W = 330 gives 153, so they do not.
    const bool pairs = (W - 3 * g) / 2 >= 160;
    double a = W - 2 * g;
    if (pairs)
        a = (a - g) / 2;
    const bool anySingle =
        std::any_of(panels.begin(), panels.end(), [](const Panel &panel) { return isSingleValue(panel.type); });
    const bool stacked = input.density == DashboardDensity::compact || (anySingle && a < 160 * input.scale);

    // No minimum rows are passed, as bank heights reach compactFlow in pixels. The single memo
    // entry is shared with the proportional pass, so switching between the two resolves again.
    const Resolved &resolved = _resolved(input, true, stacked);
    const auto panelOf = [&](const GridItem &cell) -> const Panel * {
        const qsizetype i = resolved.index.value(cell.i, -1);
        return i >= 0 ? &panels.at(i) : nullptr;
    };
    const QList<CompactFlowRow> rows = compactFlow(
        *resolved.cells,
        [&](const GridItem &cell) -> std::optional<double> {
            const Panel *panel = panelOf(cell);
            return panel ? _bankHeight(input, *panel, a) : std::nullopt;
        },
        input.density, pairs,
        [&](const GridItem &cell) {
            const Panel *panel = panelOf(cell);
            return panel ? panel->type : QString();
        },
        input.scale);

    DashboardGridPlan plan;
    plan.compactFlow = true;
    plan.stacked = stacked;
    plan.gap = g;
    plan.zoom = 1;
    plan.pageOrigin = QPointF(g, g);
    plan.pageWidth = std::max(0.0, W - 2 * g);
    plan.viewHeight = input.height;
    double y = 0;
    for (const CompactFlowRow &row : rows) {
        const double height = std::max(0.0, row.height);
        // compactFlow returns no empty row and joins only single-value cells, so the first cell
        // speaks for its row. A single-value cell left alone still keeps half the width.
        const Panel *first = panelOf(row.cells.first());
        const bool paired = pairs && first && isSingleValue(first->type);
        for (qsizetype k = 0; k < row.cells.size(); ++k) {
            const Panel *panel = panelOf(row.cells.at(k));
            if (!panel)
                continue;
            const QRectF rect = paired ? QRectF(k * (a + g), y, std::max(0.0, a), height)
                                       : QRectF(0, y, plan.pageWidth, height);
            plan.cells.append(DashboardGridCell{panel->id, resolved.index.value(row.cells.at(k).i), rect});
            if (!plan.offsets.contains(panel->id))
                plan.offsets.insert(panel->id, g + y);
        }
        // y keeps the gap after the last row: two rows of 100 with g = 8 end at 216, and the
        // extent becomes 232.
        y += height + g;
    }
    plan.pageHeight = y;
    plan.viewportHeight = y;
    plan.extent = 2 * g + y;
    return plan;
}

} // namespace korvo
