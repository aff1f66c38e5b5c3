import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvo.DesignSystem

// The design system's pop-up menu: a panel right below the control it opens
// from (above when it does not fit below and there is more room there), at
// least 180 wide, scrolling when taller than the room. openFrom(control)
// opens it; an entry calls closeWith(value), which ends in chosen(value);
// tapping outside or Escape ends in dismissed(). The anchor is fixed at
// opening. Children go into a column stretched to the panel's width.
T.Popup {
    id: menu

    default property alias content: column.data
    property rect anchorRect
    property bool animationsOff: false
    readonly property size overlaySize: Qt.size(parent ? parent.width : 0, parent ? parent.height : 0)
    // Qt 6.4 reports no safe-area insets: the window padding is zero.
    readonly property rect windowPadding: Qt.rect(0, 0, 0, 0)
    readonly property size maxSize: KorvoMenuGeometry.maxPanelSize(anchorRect, windowPadding, overlaySize)
    readonly property point position: KorvoMenuGeometry.position(anchorRect, windowPadding, overlaySize,
                                                                 Qt.size(width, height))
    property var result
    property bool hasResult: false
    // What had the keyboard focus when the menu opened: it has it again once
    // the menu closes, however it closed.
    property Item focusBefore: null

    signal chosen(var value)
    signal dismissed()

    function openFrom(control) {
        if (visible)
            return
        const overlay = control.T.Overlay.overlay
        parent = overlay
        const corner = control.mapToItem(overlay, 0, 0)
        anchorRect = Qt.rect(corner.x, corner.y, control.width, control.height)
        animationsOff = KorvoMotionSettings.disableAnimations
        hasResult = false
        focusBefore = control.Window.activeFocusItem
        open()
    }

    function closeWith(value) {
        result = value
        hasResult = true
        close()
    }

    onClosed: {
        const before = focusBefore
        focusBefore = null
        if (before && before.visible && before.enabled)
            before.forceActiveFocus()
        hasResult ? chosen(result) : dismissed()
    }

    modal: true
    dim: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: 0
    x: position.x
    y: position.y
    width: Math.min(maxSize.width, Math.max(180, column.implicitWidth))
    height: Math.min(maxSize.height, column.implicitHeight + 16)

    T.Overlay.modal: Item {
        Accessible.role: Accessible.Button
        Accessible.name: KorvoMenuGeometry.barrierLabel
    }

    // With animations off there is no transition at all, so the panel shows
    // and goes at once.
    enter: animationsOff ? null : fadeIn
    exit: animationsOff ? null : fadeOut
    property Transition fadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120; easing.type: Easing.OutCubic }
    }
    property Transition fadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120; easing.type: Easing.OutCubic }
    }

    background: Item {
        BoxShadowItem {
            anchors.fill: parent
            anchors.margins: -margin
            shadows: KorvoMenuGeometry.panelShadows
            cornerRadius: 4
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: Fernlo.colorScheme.surface
            antialiasing: true
        }
    }

    contentItem: Flickable {
        objectName: "korvo-menu-scroll"
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        ColumnLayout {
            id: column
            y: 8
            width: parent.width
            spacing: 0
        }
    }
}
