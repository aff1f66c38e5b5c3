import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// A header row that shows or hides its body. The expanded state lives with
// the caller: the row asks for a change through toggleRequested. While a
// collapse animates, the body stays (keep-body) and leaves when it ends.
ColumnLayout {
    id: dr
    required property string title
    property bool expanded: false
    property Component body
    signal toggleRequested(bool expanded)

    readonly property real u: Fernlo.spacing.unit
    readonly property bool animationsDisabled: KorvoMotionSettings.disableAnimations
    readonly property alias keepBody: state.keepBody
    readonly property alias bodyShown: state.bodyShown
    spacing: 0

    function toggle() { dr.toggleRequested(!dr.expanded) }

    KorvoDiscloseRowController {
        id: state
        animationsDisabled: dr.animationsDisabled
        expanded: dr.expanded
    }

    KorvoFocusRing {
        id: header
        Layout.fillWidth: true
        cornerRadius: Fernlo.elevation.nestedRadius
        onActivated: dr.toggle()
        implicitHeight: Math.max(Fernlo.spacing.minTarget, headerLine.implicitHeight + 1.5 * dr.u)
        implicitWidth: headerLine.implicitWidth
        Accessible.role: Accessible.Button
        Accessible.name: dr.title
        Accessible.description: KorvoRows.expandedStateText(dr.expanded)
        Accessible.focusable: true
        Accessible.onPressAction: dr.toggle()

        Rectangle {
            anchors.fill: parent
            radius: Fernlo.elevation.nestedRadius
            visible: mouse.containsMouse
            color: Fernlo.colors.surfaceNested
        }
        RowLayout {
            id: headerLine
            anchors.fill: parent
            anchors.topMargin: 0.75 * dr.u
            anchors.bottomMargin: 0.75 * dr.u
            spacing: dr.u
            Text {
                Layout.fillWidth: true
                text: dr.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.body.font
                color: Fernlo.colors.textPrimary
                Accessible.ignored: true
            }
            IconGlyph {
                objectName: "korvo-disclose-row-chevron"
                icon: Icon.ChevronRight
                size: 20
                color: Qt.rgba(Fernlo.colors.textMuted.r, Fernlo.colors.textMuted.g, Fernlo.colors.textMuted.b,
                               0.7 * Fernlo.colors.textMuted.a)
                rotation: dr.expanded ? 90 : 0
                Behavior on rotation {
                    enabled: !dr.animationsDisabled
                    NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
                }
            }
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: dr.toggle()
        }
    }

    Item {
        id: bodyBox
        objectName: "korvo-disclose-row-body"
        Layout.fillWidth: true
        clip: true
        readonly property real targetHeight: dr.expanded && bodyLoader.item ? bodyLoader.implicitHeight : 0
        implicitHeight: targetHeight
        Layout.preferredHeight: implicitHeight
        Behavior on implicitHeight {
            enabled: !dr.animationsDisabled
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
                onRunningChanged: if (!running) state.sizeAnimationEnded()
            }
        }
        Loader {
            id: bodyLoader
            width: parent.width
            active: state.bodyShown && dr.body !== null
            sourceComponent: dr.body
            enabled: dr.expanded
            Accessible.ignored: !dr.expanded
        }
    }
}
