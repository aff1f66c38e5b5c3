import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// The passkey name field: its label, the box, then the help line. The
// owner binds `text` and takes `edited`.
Column {
    id: root

    property string text
    signal edited(string text)
    signal submitted()

    spacing: Fernlo.spacing.unit

    Text {
        width: root.width
        text: EnrollmentTexts.nameLabel
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fernlo.type.label.font
        color: root.enabled ? Fernlo.colors.textSecondary : Fernlo.colors.textMuted
        Accessible.ignored: true
    }

    Rectangle {
        width: root.width
        height: Math.max(Fernlo.spacing.minTarget, input.implicitHeight + 4 * Fernlo.spacing.unit)
        radius: Fernlo.elevation.buttonRadius
        color: Fernlo.colors.surfaceNested
        border.width: input.activeFocus ? Fernlo.effects.focusBorder.width : Fernlo.elevation.borderWidth
        border.color: input.activeFocus ? Fernlo.effects.focusBorder.color : Fernlo.colors.border

        TextInput {
            id: input
            objectName: "enrollment-passkey-name"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 3 * Fernlo.spacing.unit
            anchors.rightMargin: 3 * Fernlo.spacing.unit
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            enabled: root.enabled
            clip: true
            selectByMouse: true
            activeFocusOnTab: true
            font: Fernlo.type.body.font
            color: enabled ? Fernlo.colors.textPrimary : Fernlo.colors.textMuted
            selectionColor: Fernlo.colors.accent
            selectedTextColor: Fernlo.colors.onColor
            Accessible.role: Accessible.EditableText
            Accessible.name: EnrollmentTexts.nameLabel
            Accessible.description: EnrollmentTexts.nameHelp
            onTextEdited: root.edited(text)
            onAccepted: root.submitted()
        }
    }

    Text {
        width: root.width
        text: EnrollmentTexts.nameHelp
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.meta.font
        color: Fernlo.colors.textMuted
        Accessible.ignored: true
    }
}
