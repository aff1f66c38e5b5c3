import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The app's dialog surface (the theme's dialog style) around one child,
// sized to the child within minWidth..maxWidth and up to maxHeight. The
// child is one container whose parts assistive technology reads separately.
Item {
    id: root

    default property alias child: slot.child
    property real minWidth: KorvoModal.dialogMinWidth
    property real maxWidth: Infinity
    property real maxHeight: Infinity

    implicitWidth: Math.min(maxWidth, Math.max(minWidth, slot.implicitWidth))
    implicitHeight: Math.min(maxHeight, slot.implicitHeight)

    Accessible.role: Accessible.Dialog

    Rectangle {
        objectName: "korvo-dialog-surface"
        anchors.fill: parent
        color: Fernlo.dialogStyle.background
        radius: Fernlo.dialogStyle.radius
        border.color: Fernlo.dialogStyle.borderColor
        border.width: Fernlo.dialogStyle.borderWidth
    }

    ModalSlot {
        id: slot
        anchors.fill: parent
    }
}
