import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// A section's header: the title, the board's read stamp with its dot, and
// the section's actions.
Column {
    id: header
    objectName: "oncall-header"
    required property OnCallBoardViewModel view
    // The section's buttons.
    default property alias actions: actionRow.data
    readonly property real u: Fernlo.spacing.unit
    spacing: u

    Text {
        objectName: "oncall-header-title"
        width: parent.width
        text: header.view.headerTitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.title.font
        color: Fernlo.colors.textPrimary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Row {
        width: parent.width
        spacing: 2 * header.u
        StatusDot {
            objectName: "oncall-read-dot"
            visible: header.view.readDot !== 0
            diameter: 2 * header.u
            y: (stamp.font.pixelSize * 1.2 - diameter) / 2
            color: header.view.readDot === 2 ? Fernlo.colors.neutral : Fernlo.colors.success
        }
        Text {
            id: stamp
            objectName: "oncall-read-stamp"
            width: parent.width - (header.view.readDot !== 0 ? 4 * header.u : 0)
            text: header.view.stamp
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.bodySmall.font
            color: Fernlo.colors.textSecondary
        }
    }
    Flow {
        id: actionRow
        objectName: "oncall-header-actions"
        visible: children.length > 0
        width: parent.width
        spacing: 2 * header.u
    }
}
