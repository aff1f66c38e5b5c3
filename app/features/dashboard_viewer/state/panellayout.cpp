/*
 * Turns a dashboard's panels into grid cells. layoutPanels() applies the viewer's section
 * overrides by moving, adding or dropping panels; panelCells() makes a sorted cell for each panel
 * of a list, and compactPanelCells() packs those cells upwards one section at a time.
 * resolvePanelLayout() puts a static memo of one entry in front of the packing. A cell carries its
 * panel id as a string, and that is how headers are recognised again after sorting.
 */
#include "features/dashboard_viewer/state/panellayout.h"

#include "dashboard_state/panelkinds.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

bool panelLayoutIsRow(const Panel &panel)
{
    return isSectionRow(panel);
}

// Rows are summed in 64 bits and stored back within int.
int panelLayoutRow(qint64 row)
{
    return static_cast<int>(std::clamp<qint64>(row, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QList<Panel> layoutPanels(const Dashboard &dashboard, const CollapsedRows &collapsedRows)
{
    if (collapsedRows.isEmpty())
        return dashboard.panels;

    QList<Panel> result;
    result.reserve(dashboard.panels.size());
    // shift is how many rows the following panels have moved down so far; hiding holds while the
    // panels of a section the viewer closed are passed over, until the next row sets it anew.
    qint64 shift = 0;
    bool hiding = false;
    for (const Panel &panel : dashboard.panels) {
        if (panelLayoutIsRow(panel)) {
            const bool authored = panel.collapsed.value_or(false);
            const bool effective = collapsedRows.value(panel.id, authored);
            // Panels are dropped only after a row authored open and now closed. A row authored
            // collapsed carries its panels inside itself, so what follows it in the list stays.
            hiding = effective && !authored;
            Panel header = panel;
            header.gridPos.y = panelLayoutRow(panel.gridPos.y + shift);
            header.collapsed = effective;
            const qint64 headerY = header.gridPos.y;
            result.append(std::move(header));

            if (authored && !effective && panel.panels && !panel.panels->isEmpty()) {
                const QList<Panel> &nested = *panel.panels;
                // Only the nested panels' rows relative to each other matter. With the header at
                // row 5 and nested panels at row 10 (8 high) and row 18 (4 high), top is 10 and
                // bottom 22, so they land on rows 6 and 14 and shift grows by 12.
                qint64 top = nested.first().gridPos.y;
                qint64 bottom = qint64(nested.first().gridPos.y) + nested.first().gridPos.h;
                for (const Panel &child : nested) {
                    top = std::min<qint64>(top, child.gridPos.y);
                    bottom = std::max<qint64>(bottom, qint64(child.gridPos.y) + child.gridPos.h);
                }
                for (const Panel &child : nested) {
                    Panel placed = child;
                    placed.gridPos.y = panelLayoutRow(headerY + 1 + (child.gridPos.y - top));
                    result.append(std::move(placed));
                }
                // This adds to the earlier shift, so several opened sections push the rest down by
                // the sum of their heights.
                shift += bottom - top;
            }
            continue;
        }
        // The dropped panels' rows are not taken off shift; the gap they leave closes when the
        // cells are compacted.
        if (hiding)
            continue;
        if (shift == 0) {
            result.append(panel);
        } else {
            Panel moved = panel;
            moved.gridPos.y = panelLayoutRow(panel.gridPos.y + shift);
            result.append(std::move(moved));
        }
    }
    return result;
}

QList<GridItem> panelCells(const QList<Panel> &panels, bool fullWidth)
{
    QList<GridItem> cells;
    cells.reserve(panels.size());
    for (const Panel &panel : panels) {
        if (panelLayoutIsRow(panel))
            cells.append(GridItem{QString::number(panel.id), 0, panel.gridPos.y, GridLayout::columns, 1});
        else
            cells.append(GridItem{QString::number(panel.id), panel.gridPos.x, panel.gridPos.y, panel.gridPos.w,
                                  panel.gridPos.h});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const GridItem &a, const GridItem &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    if (fullWidth) {
        for (GridItem &cell : cells)
            cell.w = GridLayout::columns;
    }
    return cells;
}

QList<GridItem> compactPanelCells(const QList<Panel> &panels, bool fullWidth)
{
    // A cell does not tell whether it came from a row panel, so the header ids are gathered
    // beforehand.
    QSet<QString> headers;
    for (const Panel &panel : panels) {
        if (panelLayoutIsRow(panel))
            headers.insert(QString::number(panel.id));
    }
    const QList<GridItem> cells = panelCells(panels, fullWidth);
    QList<GridItem> result;
    result.reserve(cells.size());
    // Each section (a header and the cells after it in reading order, or the
    // cells before the first header) is compacted on its own and starts below
    // everything before it: no cell can rise past its own header.
    qint64 top = 0;
    qsizetype begin = 0;
    while (begin < cells.size()) {
        // Starting one past begin keeps a header from ending its own section, and gives each
        // section at least one cell, so the loop moves on.
        qsizetype end = begin + 1;
        while (end < cells.size() && !headers.contains(cells.at(end).i))
            ++end;
        const QList<GridItem> section = GridLayout::synchronize(cells.mid(begin, end - begin));
        qint64 bottom = top;
        for (GridItem cell : section) {
            // Rows within the section count from top: if the sections before end at row 9, a cell
            // at row 1 goes to row 10.
            const qint64 y = top + cell.y;
            bottom = std::max(bottom, y + cell.h);
            cell.y = panelLayoutRow(y);
            result.append(std::move(cell));
        }
        top = bottom;
        begin = end;
    }
    return result;
}

std::shared_ptr<const QList<GridItem>> resolvePanelLayout(const std::shared_ptr<const QList<Panel>> &panels,
                                                          bool fullWidth)
{
    // The memo holds the list it was computed for, so its address cannot be
    // reused by another list while the entry stands.
    struct Entry {
        std::shared_ptr<const QList<Panel>> panels;
        bool fullWidth = false;
        std::shared_ptr<const QList<GridItem>> result;
    };
    static Entry memo;
    // The result is tested first because a fresh entry has a null list and a false flag, which
    // would match a null input. The list is compared by pointer, not by content, so changed panels
    // must come in a new list object.
    if (memo.result && memo.panels == panels && memo.fullWidth == fullWidth)
        return memo.result;
    const QList<Panel> none;
    auto result = std::make_shared<const QList<GridItem>>(compactPanelCells(panels ? *panels : none, fullWidth));
    memo = Entry{panels, fullWidth, result};
    return result;
}

} // namespace korvo
