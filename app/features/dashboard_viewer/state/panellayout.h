#pragma once

// A dashboard's panels as the grid lays them out: the viewer's section
// overrides applied, then one 24-column cell per panel in reading order,
// compacted upwards as the dashboard service's grid does.

#include "data/sitedata/model/dashboard.h"
#include "grafana_compat/grid/gridlayout.h"

#include <QHash>
#include <QList>

#include <memory>

namespace korvo {

// Section (row panel) id to the collapsed state the viewer chose; an absent
// id keeps the authored state.
using CollapsedRows = QHash<int, bool>;

// The panels to show. Without overrides, the dashboard's own list (shared,
// not copied). Nested panels of a section the viewer opened are placed below
// its header and push the rest of the page down; panels of a section it
// closed are left out.
[[nodiscard]] QList<Panel> layoutPanels(const Dashboard &dashboard, const CollapsedRows &collapsedRows = {});

// One cell per panel, sorted by row, column, then input position. A section
// header is always 24 by 1; with `fullWidth` every cell is 24 wide.
[[nodiscard]] QList<GridItem> panelCells(const QList<Panel> &panels, bool fullWidth);

// panelCells compacted upwards section by section with GridLayout::synchronize:
// a section starts below everything before it, so no cell leaves its section
// however the cells above it grew or shrank.
[[nodiscard]] QList<GridItem> compactPanelCells(const QList<Panel> &panels, bool fullWidth);

// compactPanelCells with one memo entry keyed on the identity of `panels` and
// the flag: the same list object and flag give back the same result object.
// A null list counts as empty.
[[nodiscard]] std::shared_ptr<const QList<GridItem>>
resolvePanelLayout(const std::shared_ptr<const QList<Panel>> &panels, bool fullWidth);

} // namespace korvo
