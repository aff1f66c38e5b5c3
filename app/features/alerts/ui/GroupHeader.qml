import QtQuick
import Korvo.DesignSystem

// A group's label, its count in a bordered pill and a caption, 10 apart and
// wrapping.
Item {
    id: root

    property string label
    property int count: 0
    property string caption

    implicitWidth: 360
    implicitHeight: flow.implicitHeight + 8 + 4

    Flow {
        id: flow
        y: 8
        width: root.width
        spacing: 10
        Text {
            objectName: "group-header-label"
            height: pill.height
            verticalAlignment: Text.AlignVCenter
            text: root.label
            textFormat: Text.PlainText
            font: FernloText.type.overline.font
            color: Fernlo.colors.textSecondary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Rectangle {
            id: pill
            objectName: "group-header-count"
            width: countText.implicitWidth + 14
            height: countText.implicitHeight + 4
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Fernlo.colors.border
            Text {
                id: countText
                anchors.centerIn: parent
                text: root.count
                font: FernloText.type.labelSmall.font
                color: Fernlo.colors.textSecondary
            }
        }
        Text {
            objectName: "group-header-caption"
            height: pill.height
            verticalAlignment: Text.AlignVCenter
            text: root.caption
            textFormat: Text.PlainText
            font: FernloText.type.bodySmall.font
            color: Fernlo.colors.textMuted
            visible: text.length > 0
        }
    }
}
