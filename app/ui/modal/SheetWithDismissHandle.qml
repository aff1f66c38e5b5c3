import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// A bottom sheet's frame: the child 48 px below the top, under a handle bar
// centred in a 48 x 48 target. Tapping the target closes the sheet as the
// close button does; assistive technology sees one "Dismiss" button.
Item {
    id: root

    default property alias child: slot.child
    readonly property alias slot: slot

    implicitWidth: slot.implicitWidth
    implicitHeight: KorvoModal.handleTarget + slot.implicitHeight

    Item {
        objectName: "korvo-sheet-dismiss-target"
        width: KorvoModal.handleTarget
        height: KorvoModal.handleTarget
        anchors.horizontalCenter: parent.horizontalCenter

        Accessible.role: Accessible.Button
        Accessible.name: KorvoModal.dismissLabel
        Accessible.onPressAction: KorvoModalRoute.maybeDismiss()

        Rectangle {
            objectName: "korvo-sheet-dismiss-handle"
            anchors.centerIn: parent
            width: 32
            height: 4
            radius: 2
            // The theme has no on-surface-variant role: on-surface stands in.
            color: Fernlo.colorScheme.onSurface
            Accessible.ignored: true
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            Accessible.ignored: true
            onClicked: KorvoModalRoute.maybeDismiss()
        }
    }

    ModalSlot {
        id: slot
        y: KorvoModal.handleTarget
        width: parent.width
        height: Math.max(0, parent.height - KorvoModal.handleTarget)
    }
}
