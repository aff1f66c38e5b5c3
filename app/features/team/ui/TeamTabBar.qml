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
    // One text per tab in TeamTab order; "" (or none) is no count.
    property alias counts: layout.counts
    signal selected(int tab)

    readonly property real u: Fernlo.spacing.unit
    readonly property alias model: layout

    implicitHeight: row.implicitHeight

    TeamTabBarModel {
        id: layout
        context: bar
        width: bar.width
        current: bar.current
        themeStamp: Fernlo.type.scale + "/" + Fernlo.effects.plainEmphasis + "/" + Fernlo.spacing.unit
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Fernlo.colors.borderSubtle
    }

    Row {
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
                width: modelData.width
                height: row.tallest
                onChosen: tab => bar.selected(tab)
            }
        }
        // All tabs take the height of the tallest.
        property real tallest: {
            let h = 0
            for (let i = 0; i < children.length; ++i)
                if (children[i].implicitHeight !== undefined)
                    h = Math.max(h, children[i].implicitHeight)
            return h
        }
    }
}
