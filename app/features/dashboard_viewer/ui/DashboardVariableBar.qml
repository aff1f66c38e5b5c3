import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

// The chips of the dashboard's template variables, one per variable a user
// may change, wrapping onto further lines; no space at all without any.
Item {
    id: bar

    property string slug
    property string dashboardUid
    readonly property int chipCount: barState.variableNames.length

    implicitWidth: flow.implicitWidth
    implicitHeight: chipCount > 0 ? flow.height : 0
    visible: chipCount > 0

    DashboardVariableBarModel {
        id: barState
        slug: bar.slug
        dashboardUid: bar.dashboardUid
    }

    Flow {
        id: flow
        objectName: "variable-bar-flow"
        width: bar.width
        spacing: 8

        Repeater {
            model: barState.variableNames
            VariablePicker {
                required property string modelData
                slug: bar.slug
                dashboardUid: bar.dashboardUid
                name: modelData
            }
        }
    }
}
