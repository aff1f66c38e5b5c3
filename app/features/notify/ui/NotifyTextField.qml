import QtQuick
import Korvo.DesignSystem

// One labelled input of the notify sheets: the label, the box (with an
// optional fixed text before the input and a placeholder while empty), then
// the field's message when it is invalid, else its help text.
Column {
    id: root

    required property string label
    property string text
    property string placeholder
    property string prefix
    property string help
    property int helpLines: 3
    property string message
    property int inputMethodHints: Qt.ImhNone
    property var validator: null
    property int maximumLength: 32767
    property string fieldName: "notify-text-field"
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
        border.color: input.activeFocus ? Fernlo.effects.focusBorder.color
                      : root.message.length > 0 ? Fernlo.colors.warningText : Fernlo.colors.border

        Text {
            id: prefixText
            visible: root.prefix.length > 0
            anchors.left: parent.left
            anchors.leftMargin: 3 * Fernlo.spacing.unit
            anchors.verticalCenter: parent.verticalCenter
            text: root.prefix
            textFormat: Text.PlainText
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }

        TextInput {
            id: input
            objectName: root.fieldName
            anchors.left: root.prefix.length > 0 ? prefixText.right : parent.left
            anchors.right: parent.right
            anchors.leftMargin: root.prefix.length > 0 ? Fernlo.spacing.unit : 3 * Fernlo.spacing.unit
            anchors.rightMargin: 3 * Fernlo.spacing.unit
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            enabled: root.enabled
            clip: true
            selectByMouse: true
            activeFocusOnTab: true
            maximumLength: root.maximumLength
            validator: root.validator
            inputMethodHints: root.inputMethodHints
            font: Fernlo.type.body.font
            color: enabled ? Fernlo.colors.textPrimary : Fernlo.colors.textMuted
            selectionColor: Fernlo.colors.accent
            selectedTextColor: Fernlo.colors.onColor
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.description: root.message.length > 0 ? root.message : root.help
            onTextEdited: root.edited(text)
            onAccepted: root.submitted()

            Text {
                anchors.fill: parent
                visible: input.text.length === 0 && root.placeholder.length > 0
                text: root.placeholder
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font: Fernlo.type.body.font
                color: Fernlo.colors.textMuted
                Accessible.ignored: true
            }
        }
    }

    Text {
        objectName: root.fieldName + "-message"
        visible: root.message.length > 0
        width: root.width
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.caption.font
        color: Fernlo.colors.warningText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    Text {
        objectName: root.fieldName + "-help"
        visible: root.message.length === 0 && root.help.length > 0
        width: root.width
        text: root.help
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: root.helpLines
        elide: Text.ElideRight
        font: Fernlo.type.caption.font
        color: Fernlo.colors.textMuted
        Accessible.ignored: true
    }
}
