/*
 * Walks a dashboard's panels to list the single-value ones by section, to count charts and refused
 * panels, and to pick out the template variables that aren't constants. Each function works from
 * the dashboard alone and keeps no state between calls.
 */
#include "dashboard_state/summarypanels.h"

#include "dashboard_state/panelkinds.h"

namespace korvo {
using namespace Qt::StringLiterals;

QList<SummaryPanel> summaryPanels(const Dashboard &dashboard)
{
    QList<SummaryPanel> listed;
    std::optional<int> section;
    for (const Panel &panel : dashboard.panels) {
        if (!isSectionRow(panel)) {
            if (isSingleValue(panel.type))
                listed.append({panel, section});
            continue;
        }
        // A row without a collapsed flag counts as open, and nested panels are listed only for a
        // collapsed one.
        if (panel.collapsed.value_or(false) && panel.panels) {
            for (const Panel &nested : *panel.panels) {
                if (isSingleValue(nested.type))
                    listed.append({nested, panel.id});
            }
        }
        // Set for open and collapsed rows alike, so the panels that follow belong to this row
        // until the next one. With a stat, row 5 and a gauge in that order, the stat has no
        // section and the gauge has section 5.
        section = panel.id;
    }
    return listed;
}

int summaryChartCount(const Dashboard &dashboard)
{
    int charts = 0;
    for (const Panel &panel : dashboard.panels) {
        if (isChart(panel))
            ++charts;
        if (isSectionRow(panel) && panel.collapsed.value_or(false) && panel.panels) {
            for (const Panel &nested : *panel.panels)
                charts += isChart(nested) ? 1 : 0;
        }
    }
    return charts;
}

namespace {

int refusedIn(const QList<Panel> &panels)
{
    int refused = 0;
    for (const Panel &panel : panels) {
        // A row that did not read still heads its section: it is shown.
        refused += panel.refused && !isSectionRow(panel) ? 1 : 0;
        if (panel.panels)
            refused += refusedIn(*panel.panels);
    }
    return refused;
}

} // namespace

int summaryRefusedCount(const Dashboard &dashboard)
{
    return refusedIn(dashboard.panels);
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
