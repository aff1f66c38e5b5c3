// Dashboard-authored grid positions through the layout: the dashboard's
// panels with every section opened, resolved on the 24-column grid and laid
// out by the grid engine in both densities, wide and narrow. Each placed
// cell must be a finite rectangle of the page, and the page finite.
#include "harness.h"

#include "core/json/modelreaderror.h"
#include "data/sitedata/model/dashboard.h"
#include "features/dashboard_viewer/state/dashboardgridengine.h"
#include "features/dashboard_viewer/state/panellayout.h"

#include <QJsonDocument>

#include <cmath>

namespace korvo::fuzz {

namespace {

bool finiteRect(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height()) && rect.width() >= 0 && rect.height() >= 0;
}

} // namespace

int gridLayout(const uint8_t *data, size_t size)
{
    Dashboard dashboard;
    try {
        dashboard = Dashboard::fromJson(QJsonDocument::fromJson(bytes(data, size)).object());
    } catch (const ModelReadError &) {
        return 0;
    }
    const auto authored = std::make_shared<const QList<Panel>>(layoutPanels(dashboard));
    CollapsedRows opened;
    for (const Panel &panel : dashboard.panels) {
        if (panel.type == QStringLiteral("row"))
            opened.insert(panel.id, false);
    }
    const auto panels = std::make_shared<const QList<Panel>>(layoutPanels(dashboard, opened));

    for (const bool fullWidth : {false, true}) {
        const auto cells = resolvePanelLayout(panels, fullWidth);
        require(cells && cells->size() == panels->size(), "one cell per panel");
    }

    // A bank of bars is as tall as its bars, whatever the panel says.
    DashboardGridEngine engine([](const Panel &, int bars, double) { return 24.0 * bars; });
    QHash<int, int> bankRows;
    for (const Panel &panel : *panels) {
        if (panel.type == QStringLiteral("bargauge"))
            bankRows.insert(panel.id, 1 + (panel.id & 7));
    }
    for (const DashboardDensity density : {DashboardDensity::comfortable, DashboardDensity::compact}) {
        for (const double width : {1280.0, 700.0, 420.0}) {
            DashboardGridInput input;
            input.panels = panels;
            input.authoredPanels = authored;
            input.density = density;
            input.bankRows = bankRows;
            input.width = width;
            input.height = 800;
            const DashboardGridPlan plan = engine.layout(input);
            require(std::isfinite(plan.extent) && plan.extent >= 0, "a finite page");
            require(std::isfinite(plan.zoom) && plan.zoom > 0, "a finite zoom");
            for (const DashboardGridCell &cell : plan.cells) {
                require(cell.panelIndex >= 0 && cell.panelIndex < panels->size(), "a cell names a panel shown");
                require(finiteRect(cell.rect), "a cell is a finite rectangle");
                require(plan.clamped(plan.offsetOf(cell.panelId).value_or(0)) >= 0, "a panel's offset is on the page");
            }
        }
    }
    return 0;
}

} // namespace korvo::fuzz
