import QtQuick
import Korvo.DesignSystem
import Korvo.Dashboards

// Six placeholder cards in the grid's frame while the list loads.
Item {
    id: skeleton
    objectName: "dashboards-skeleton"

    clip: true

    DashboardsFrameMetrics { id: frame; width: skeleton.width }

    Flow {
        x: (skeleton.width - frame.contentWidth) / 2
        y: frame.topInset
        width: frame.contentWidth
        spacing: frame.cardGap
        Repeater {
            model: 6
            Rectangle {
                objectName: "dashboards-skeleton-card"
                width: frame.cardWidth
                height: 64
                radius: 12
                color: Fernlo.colors.surface
                border.width: 1
                border.color: Fernlo.colors.borderSubtle
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 14
                    Bar { width: 22; height: 22; color: Fernlo.colors.neutralFill }
                    Bar { width: 140; height: 12; color: Fernlo.colors.neutralFill; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
    }
}
