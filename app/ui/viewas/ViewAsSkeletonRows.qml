import QtQuick
import Korvo.DesignSystem
import Korvo.ViewAs

// Placeholder rows while the directory loads, dividers between them. Heard
// as one "Loading"; the placeholders themselves are silent.
Column {
    id: skeleton

    required property int count

    readonly property real u: Fernlo.spacing.unit

    Accessible.role: Accessible.StatusBar
    Accessible.name: ViewAsListTexts.loading

    Repeater {
        model: skeleton.count
        delegate: Column {
            id: entry
            required property int index
            width: skeleton.width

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
                    x: skeleton.u
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5 * skeleton.u
                    height: width
                    radius: width / 2
                    color: Fernlo.colors.surfaceRaised
                }
                Column {
                    anchors.left: circle.right
                    anchors.leftMargin: 3 * skeleton.u
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: skeleton.u
                    Rectangle {
                        width: 18 * skeleton.u
                        height: 1.5 * skeleton.u
                        radius: height / 2
                        color: Fernlo.colors.surfaceRaised
                    }
                    Rectangle {
                        width: 10 * skeleton.u
                        height: 1.5 * skeleton.u
                        radius: height / 2
                        color: Fernlo.colors.surfaceRaised
                    }
                }
            }
        }
    }
}
