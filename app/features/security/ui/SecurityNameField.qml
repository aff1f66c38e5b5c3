import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// A passkey's name field: the label, the box, then the error line when
// there is one. The field keeps its own text; `text` gives its start.
Column {
    id: root

    required property string label
    property string text
    property string errorText
    readonly property alias currentText: input.text
    property alias input: input

    signal submitted()

    function focusField() {
        input.forceActiveFocus()
    }

    spacing: Fernlo.spacing.unit

    Text {
        anchors.left: parent.left
        anchors.right: parent.right
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fernlo.type.label.font
        color: root.enabled ? Fernlo.colors.textSecondary : Fernlo.colors.textMuted
        Accessible.ignored: true
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(Fernlo.spacing.minTarget, input.implicitHeight + 4 * Fernlo.spacing.unit)
        radius: Fernlo.elevation.buttonRadius
        color: Fernlo.colors.surfaceNested
        border.width: input.activeFocus ? Fernlo.effects.focusBorder.width : Fernlo.elevation.borderWidth
        border.color: root.errorText.length > 0 ? Fernlo.colorScheme.error
                    : input.activeFocus ? Fernlo.effects.focusBorder.color : Fernlo.colors.border

        TextInput {
            id: input
            objectName: "security-name-input"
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
            Accessible.name: root.label
            Accessible.description: root.errorText
            onAccepted: root.submitted()
        }
    }

    Text {
        objectName: "security-name-error"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: text.length > 0
        text: root.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.meta.font
        color: Fernlo.colorScheme.error
    }
}
