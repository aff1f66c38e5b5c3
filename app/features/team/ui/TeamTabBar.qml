import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

// The hub's tab bar: People, On call and Escalation with their counts when
// they all fit. Compact bars, and bars too narrow for the labels, share
// their width in proportion to the tabs' widths; others keep the tabs at
// their own widths at the start. A bottom border runs across the bar.
Item {
    id: bar
    objectName: "team-tab-bar"
    // A TeamTab value.
    property int current: TeamTab.TeamTab.people
    // One text per tab in TeamTab order; "" is no count.
    property var counts: ["", "", ""]
    signal selected(int tab)

    readonly property real u: Fernlo.spacing.unit
    readonly property alias model: layout

    implicitHeight: row.implicitHeight

    TeamTabBarModel {
        id: layout
        context: bar
        width: bar.width
        current: bar.current
        counts: bar.counts
        themeStamp: [Fernlo.type.scale, Fernlo.effects.plainEmphasis, Fernlo.spacing.unit]
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Fernlo.colors.borderSubtle
    }

    RowLayout {
        id: row
        width: bar.width
        spacing: 0
        Repeater {
            model: layout.tabs
            TeamTabButton {
                required property teamTabItem modelData
                item: modelData
                padding: layout.padding
                countGap: layout.countGap
                wraps: layout.labelsWrap
                Layout.fillHeight: true
                Layout.fillWidth: layout.proportional
                Layout.horizontalStretchFactor: layout.proportional ? modelData.flex : 0
                Layout.preferredWidth: layout.proportional ? 0 : modelData.measuredWidth
                Layout.minimumWidth: 0
                onChosen: tab => bar.selected(tab)
            }
        }
        Item {
            visible: !layout.proportional
            Layout.fillWidth: true
        }
    }
}
