// A dashboard as the overview composes it, and the colour texts its readings
// carry: every non-row panel lands in exactly one slot, composites hold one
// or more members and never a chart, and every colour text gives a valid
// colour (the fallback when it is none).
#include "harness.h"

#include "core/json/modelreaderror.h"
#include "dashboard_state/overview/overviewcomposition.h"
#include "dashboard_state/overview/panelreading.h"

#include <QJsonDocument>

namespace korvo::fuzz {

int overviewDashboard(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    const QColor fallback(1, 2, 3);
    const QColor color = parsePanelColor(QString::fromUtf8(input), fallback);
    require(color.isValid(), "a colour text gives a valid colour");
    require(parsePanelColor(QStringLiteral(" ") + QString::fromUtf8(input) + QStringLiteral("\t"), fallback).rgba()
                == color.rgba(),
            "blanks around keep the colour");
    try {
        const Dashboard dashboard = Dashboard::fromJson(QJsonDocument::fromJson(input).object());
        qsizetype expected = 0;
        for (const Panel &panel : dashboard.panels) {
            if (panel.type != QStringLiteral("row"))
                ++expected;
            else if (panel.panels)
                expected += panel.panels->size();
        }
        qsizetype slotted = 0;
        for (const CcGroup &group : composeOverview(dashboard)) {
            require(!group.slotList.isEmpty(), "a group has slots");
            for (const CcSlot &slot : group.slotList) {
                slotted += panelsOf(slot).size();
                if (const auto *composite = std::get_if<CcCompositeSlot>(&slot)) {
                    require(!composite->members.isEmpty(), "a composite has members");
                    require(!composite->equipment.id.isEmpty(), "a composite names its equipment");
                    for (const CcMemberSlot &member : composite->members)
                        require(!std::holds_alternative<CcChartSlot>(member), "a chart never folds into a card");
                }
            }
        }
        require(slotted == expected, "every panel lands in one slot");
    } catch (const ModelReadError &) {
    }
    return 0;
}

} // namespace korvo::fuzz
