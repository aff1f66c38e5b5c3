import QtQuick
import Korvo.DesignSystem

// A setting row with a switch. The row never flips its value: it emits
// changeRequested and the caller sets `value`. With a turnOffConfirmation
// (a function receiving a KorvoTurnOffConfirmation to answer), turning off
// waits for it; a second tap meanwhile does nothing.
KorvoFocusRing {
    id: sr
    required property string title
    required property bool value
    property string subtitle
    property int leadingIcon: -1
    property var turnOffConfirmation: null
    property string semanticLabel
    signal changeRequested(bool newValue)

    readonly property bool busy: controller.busy
    implicitWidth: content.implicitWidth
    implicitHeight: Math.max(Fernlo.spacing.largeTarget, content.implicitHeight)

    function toggle() { controller.toggle() }

    KorvoSwitchRowController {
        id: controller
        value: sr.value
        confirmsTurnOff: typeof sr.turnOffConfirmation === "function"
        onChangeRequested: (newValue) => sr.changeRequested(newValue)
        onTurnOffConfirmationRequested: (confirmation) => sr.turnOffConfirmation(confirmation)
    }

    Accessible.role: Accessible.CheckBox
    Accessible.name: semanticLabel.length > 0 ? semanticLabel : title
    Accessible.description: subtitle
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.focusable: true
    Accessible.onPressAction: sr.toggle()
    Accessible.onToggleAction: sr.toggle()

    cornerRadius: Fernlo.elevation.nestedRadius
    onActivated: sr.toggle()

    Rectangle {
        anchors.fill: parent
        radius: Fernlo.elevation.nestedRadius
        visible: mouse.containsMouse
        color: NestedSurfaceScope.nested ? Fernlo.colors.surfaceRaised : Fernlo.colors.surfaceNested
    }
    KorvoSettingRow {
        id: content
        anchors.fill: parent
        title: sr.title
        subtitle: sr.subtitle
        leadingIcon: sr.leadingIcon
        kind: KorvoRowKind.KorvoRowKind.readOnly
        Accessible.ignored: true
        trailing: Component {
            DisplaySwitch { value: sr.value }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: sr.toggle()
    }
}
