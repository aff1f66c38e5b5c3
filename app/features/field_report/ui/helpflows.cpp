/*
 * Binds the help section's two actions to this feature's openers and packs them into one provider
 * override.
 */
#include "features/field_report/ui/helpflows.h"

#include "features/field_report/state/helpsection.h"
#include "features/field_report/ui/showfieldreport.h"
#include "features/field_report/ui/showmyreports.h"

#include <QPointer>
#include <QQuickItem>

namespace korvo {

Override helpFlowsOverride()
{
    HelpFlows flows;
    flows.reportProblem = [](QObject *context, ProviderContainer &container) {
        // The cast gives null for a context that is no QQuickItem, and showFieldReport then
        // returns without opening anything.
        return showFieldReport(QPointer<QQuickItem>(qobject_cast<QQuickItem *>(context)), container);
    };
    flows.yourReports = [](QObject *context) { return showMyReports(qobject_cast<QQuickItem *>(context)); };
    return overrideWithValue(helpFlowsProvider, std::move(flows));
}

} // namespace korvo
