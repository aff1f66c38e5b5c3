import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// One field of the time picker (hour or minute): two digits in a box that
// takes the keyboard through the picker's model. Clicking focuses it; the
// wheel steps it.
Item {
    id: field

    required property KorvoTimePickerModel picker
    required property int which // KorvoTimePickerModel.Hour or .Minute
    required property string text
    required property string caption
    readonly property bool active: activeFocus

    implicitWidth: 24 * Fernlo.spacing.unit
    implicitHeight: box.height + Fernlo.spacing.unit + captionText.implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.SpinBox
    Accessible.name: field.caption
    Accessible.description: field.text
    Accessible.focusable: true
    Accessible.onIncreaseAction: field.picker.step(1)
    Accessible.onDecreaseAction: field.picker.step(-1)

    onActiveFocusChanged: if (activeFocus) field.picker.activeField = field.which
    Keys.onPressed: event => event.accepted = field.picker.handleKey(event.key, event.text)

    Rectangle {
        id: box
        objectName: "korvo-time-picker-field"
        width: parent.width
        height: 18 * Fernlo.spacing.unit
        radius: Fernlo.elevation.buttonRadius
        color: field.active ? Fernlo.colors.accentTint : Fernlo.colors.surfaceNested
        border.width: field.active ? Fernlo.effects.focusBorder.width : Fernlo.elevation.borderWidth
        border.color: field.active ? Fernlo.effects.focusBorder.color : Fernlo.colors.borderSubtle

        Text {
            anchors.centerIn: parent
            text: field.text
            textFormat: Text.PlainText
            font: Fernlo.type.figureXLarge.font
            color: Fernlo.colors.textPrimary
            Accessible.ignored: true
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            onPressed: field.forceActiveFocus(Qt.MouseFocusReason)
            onWheel: wheel => {
                field.forceActiveFocus(Qt.MouseFocusReason)
                field.picker.step(wheel.angleDelta.y > 0 ? 1 : -1)
            }
        }
    }

    Text {
        id: captionText
        anchors.top: box.bottom
        anchors.topMargin: Fernlo.spacing.unit
        text: field.caption
        textFormat: Text.PlainText
        font: Fernlo.type.caption.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }
}
