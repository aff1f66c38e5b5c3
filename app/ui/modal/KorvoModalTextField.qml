import QtQuick
import Korvo.DesignSystem

// A labelled one-line field of a sheet: the label, the box with the text
// (and the hint while it is empty), then the error in the error colour or
// else the supporting text. Enter submits. The owner reads `text`.
Column {
    id: root

    required property string label
    property alias text: input.text
    property string hint
    property string helperText
    property string errorText
    property bool autoFocus: false
    property alias maximumLength: input.maximumLength
    property alias inputMethodHints: input.inputMethodHints
    property alias input: input

    signal submitted()

    function focusField() {
        input.forceActiveFocus()
    }

    spacing: Fernlo.spacing.unit
    Component.onCompleted: if (autoFocus) input.forceActiveFocus()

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
        border.color: root.errorText.length > 0 ? Fernlo.colorScheme.error
                    : input.activeFocus ? Fernlo.effects.focusBorder.color : Fernlo.colors.border

        TextInput {
            id: input
            objectName: "korvo-modal-field-input"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 3 * Fernlo.spacing.unit
            anchors.rightMargin: 3 * Fernlo.spacing.unit
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            selectByMouse: true
            activeFocusOnTab: true
            font: Fernlo.type.body.font
            color: Fernlo.colors.textPrimary
            selectionColor: Fernlo.colors.accent
            selectedTextColor: Fernlo.colors.onColor
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.description: root.errorText.length > 0 ? root.errorText : root.helperText
            onAccepted: root.submitted()

            Text {
                anchors.fill: parent
                visible: input.text.length === 0 && root.hint.length > 0
                text: root.hint
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font: input.font
                color: Fernlo.colors.textMuted
                Accessible.ignored: true
            }
        }
    }

    Text {
        objectName: "korvo-modal-field-line"
        width: root.width
        visible: text.length > 0
        text: root.errorText.length > 0 ? root.errorText : root.helperText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.meta.font
        color: root.errorText.length > 0 ? Fernlo.colorScheme.error : Fernlo.colors.textMuted
    }
}
