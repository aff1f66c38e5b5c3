import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The list's placeholder while it loads: the hero, the focus card and two
// rows, inset by the page gutter.
Item {
    id: root

    property real sideInset: 16

    objectName: "alerts-skeleton"
    implicitWidth: 360
    implicitHeight: list.implicitHeight + 8

    Column {
        id: list
        x: root.sideInset
        y: 4
        width: root.width - 2 * root.sideInset

        Rectangle {
            objectName: "alerts-skeleton-hero"
            width: parent.width
            height: 120
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: Fernlo.colors.border
            Row {
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 16
                Rectangle {
                    width: 48
                    height: 48
                    radius: 4
                    color: Fernlo.colors.neutral
                    opacity: AlertsChrome.skeletonBarOpacity
                }
                Column {
                    width: parent.width - 48 - 16
                    spacing: 8
                    SkeletonBar { share: 0.5; height: 14 }
                    SkeletonBar { share: 0.8; height: 10 }
                }
            }
        }
        Item { width: 1; height: 16 }
        SkeletonCard {
            objectName: "alerts-skeleton-focus"
            width: parent.width
            height: 180
            SkeletonBar { share: 0.3; height: 10 }
            SkeletonBar { share: 0.7; height: 20 }
            SkeletonBar { share: 0.5; height: 32 }
        }
        Item { width: 1; height: 16 }
        Repeater {
            model: 2
            delegate: Column {
                width: parent ? parent.width : 0
                SkeletonCard {
                    objectName: "alerts-skeleton-row"
                    width: parent.width
                    height: implicitHeightOf
                    gap: 4
                    readonly property real implicitHeightOf: 16 + 14 + 4 + 10 + 4 + 10 + 16
                    SkeletonBar { share: 0.6; height: 14 }
                    SkeletonBar { share: 0.9; height: 10 }
                    SkeletonBar { share: 0.4; height: 10 }
                }
                Item { width: 1; height: 8 }
            }
        }
    }
}
