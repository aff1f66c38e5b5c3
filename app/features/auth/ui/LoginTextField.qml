import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// A labelled text field of the sign-in form: the label, the box with the
// text (and an optional trailing control), then the rule's text in the error
// colour or else the line below. The owner binds `text` and takes `edited`.
// A masked field (password) offers no copy, cut or select all, neither in
// its context menu nor through the keys.
Column {
    id: root

    required property string label
    property string text
    property string helperText
    property string errorText
    property MaskingTextController masking: null
    property alias input: input
    property alias trailing: trailingSlot.data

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
        color: root.enabled ? Fernlo.colors.textSecondary : Fernlo.colors.textMuted
        Accessible.ignored: true
    }

    Rectangle {
        id: box
        width: root.width
        height: Math.max(Fernlo.spacing.minTarget, input.implicitHeight + 4 * Fernlo.spacing.unit)
        radius: Fernlo.elevation.buttonRadius
        color: Fernlo.colors.surfaceNested
        border.width: input.activeFocus ? Fernlo.effects.focusBorder.width : Fernlo.elevation.borderWidth
        border.color: root.errorText.length > 0 ? Fernlo.colorScheme.error
                    : input.activeFocus ? Fernlo.effects.focusBorder.color : Fernlo.colors.border

        TextInput {
            id: input
            objectName: "korvo-login-field-input"
            anchors.left: parent.left
            anchors.right: trailingSlot.left
            anchors.leftMargin: 3 * Fernlo.spacing.unit
            anchors.rightMargin: trailingSlot.width > 0 ? Fernlo.spacing.unit : 3 * Fernlo.spacing.unit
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
            echoMode: root.masking !== null && root.masking.obscure ? TextInput.Password : TextInput.Normal
            passwordCharacter: root.masking !== null ? root.masking.maskCharacter : ""
            passwordMaskDelay: 0
            Accessible.name: root.label
            Accessible.description: root.errorText
            onTextEdited: root.edited(text)
            onAccepted: root.submitted()
            Keys.onPressed: event => {
                if (root.masking === null)
                    return
                if ((event.matches(StandardKey.Copy) && !root.masking.allows(MaskingTextController.Copy))
                        || (event.matches(StandardKey.Cut) && !root.masking.allows(MaskingTextController.Cut))
                        || (event.matches(StandardKey.SelectAll) && !root.masking.allows(MaskingTextController.SelectAll)))
                    event.accepted = true
            }
        }

        Row {
            id: trailingSlot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }

        MouseArea {
            anchors.fill: input
            acceptedButtons: Qt.RightButton
            enabled: root.enabled
            cursorShape: Qt.IBeamCursor
            onClicked: mouse => {
                input.forceActiveFocus()
                menuAnchor.x = input.x + mouse.x
                menuAnchor.y = input.y + mouse.y
                menu.active = true
                menu.item.openFrom(menuAnchor)
            }
        }
        Item {
            id: menuAnchor
            width: 1
            height: 1
        }
        // Made at the first right press, not with the field: the menu and its
        // popup are no part of the first frame.
        Loader {
            id: menu
            active: false
            Component.onCompleted: setSource(Qt.resolvedUrl("FieldContextMenu.qml"), { input: input })
            onLoaded: item.masking = Qt.binding(() => root.masking)
        }
    }

    Text {
        objectName: "korvo-login-field-line"
        width: root.width
        visible: text.length > 0
        text: root.errorText.length > 0 ? root.errorText : root.helperText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.meta.font
        color: root.errorText.length > 0 ? Fernlo.colorScheme.error : Fernlo.colors.textMuted
    }
}
