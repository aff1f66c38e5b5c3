/*
 * Picks out of a dashboard its single-value panels with the section each belongs to, the number of
 * its timeseries charts, and its variables other than constants. Both panel walks go by the
 * authored collapsed flag and know nothing of the viewer's overrides.
 */
#include "summarypanels.h"

#include "features/dashboard_viewer/state/dashboardgridrules.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

bool isRow(const Panel &panel) { return panel.type == u"row"_s; }

} // namespace

QList<SummaryPanel> summaryPanels(const Dashboard &dashboard)
{
    QList<SummaryPanel> listed;
    // Stays empty until the first row, so panels above it are listed without a section.
    std::optional<int> section;
    for (const Panel &panel : dashboard.panels) {
        if (!isRow(panel)) {
            if (isSingleValue(panel.type))
                listed.append({panel, section});
            continue;
        }
        // Nested panels are listed only when the row is authored collapsed, and they take this
        // row's id directly.
        if (panel.collapsed.value_or(false) && panel.panels) {
            for (const Panel &nested : *panel.panels) {
                if (isSingleValue(nested.type))
                    listed.append({nested, panel.id});
            }
        }
        // Set for collapsed rows too: the top-level panels that follow carry this id until the
        // next row.
        section = panel.id;
    }
    return listed;
}

int summaryChartCount(const Dashboard &dashboard)
{
    int charts = 0;
    for (const Panel &panel : dashboard.panels) {
        if (panel.type == u"timeseries"_s)
            ++charts;
        if (isRow(panel) && panel.collapsed.value_or(false) && panel.panels) {
            for (const Panel &nested : *panel.panels)
                charts += nested.type == u"timeseries"_s ? 1 : 0;
        }
    }
    return charts;
}

QList<TemplateVariable> pickableVariables(const Dashboard *dashboard)
{
    QList<TemplateVariable> variables;
    if (dashboard == nullptr)
        return variables;
    for (const TemplateVariable &variable : dashboard->templating) {
        if (variable.type != u"constant"_s)
            variables.append(variable);
    }
    return variables;
}

} // namespace korvo
