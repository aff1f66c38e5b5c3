import QtQuick
import Korvo.DesignSystem
import Korvo.StepUp

// The code field of CodeEntryBody: its label over a box that takes up to six
// digits and nothing else.
Column {
    id: root

    required property string label
    property alias input: input

    signal edited(string text)
    signal submitted()

    function focusField() {
        input.forceActiveFocus()
    }

    spacing: Fernlo.spacing.unit

    Text {
        width: root.width
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fernlo.type.label.font
        color: Fernlo.colors.textSecondary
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
            objectName: "code-entry-field"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 3 * Fernlo.spacing.unit
            anchors.rightMargin: 3 * Fernlo.spacing.unit
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.enabled
            focus: true
            clip: true
            selectByMouse: true
            activeFocusOnTab: true
            maximumLength: 6
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
            font: Fernlo.type.body.font
            color: enabled ? Fernlo.colors.textPrimary : Fernlo.colors.textMuted
            selectionColor: Fernlo.colors.accent
            selectedTextColor: Fernlo.colors.onColor
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            onTextEdited: root.edited(text)
            onAccepted: root.submitted()
        }
    }
}
