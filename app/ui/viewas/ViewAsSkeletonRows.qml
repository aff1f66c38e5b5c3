import QtQuick
import Korvo.DesignSystem
import Korvo.ViewAs

// Placeholder rows while the directory loads, dividers between them. Heard
// as one "Loading"; the placeholders themselves are silent.
Column {
    id: skeleton

    required property int count

    Accessible.role: Accessible.StatusBar
    Accessible.name: ViewAsListTexts.loading

    Repeater {
        model: skeleton.count
        delegate: Column {
            id: entry
            required property int index
            readonly property real u: Fernlo.spacing.unit
            width: parent ? parent.width : 0

            KorvoRowDivider {
                visible: entry.index > 0
                width: parent.width
            }
            Item {
                objectName: "view-as-skeleton-row"
                width: parent.width
                height: Fernlo.spacing.minTarget
                Accessible.ignored: true

                Rectangle {
                    id: circle
                    x: entry.u
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5 * entry.u
                    height: width
                    radius: width / 2
                    color: Fernlo.colors.surfaceRaised
                }
                Column {
                    anchors.left: circle.right
                    anchors.leftMargin: 3 * entry.u
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: entry.u
                    Rectangle {
                        width: 18 * entry.u
                        height: 1.5 * entry.u
                        radius: height / 2
                        color: Fernlo.colors.surfaceRaised
                    }
                    Rectangle {
                        width: 10 * entry.u
                        height: 1.5 * entry.u
                        radius: height / 2
                        color: Fernlo.colors.surfaceRaised
                    }
                }
            }
        }
    }
}
