import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// "← Settings" above a section page's title: back to the page it came from.
KorvoFocusRing {
    id: link

    required property string title
    signal tapped()

    readonly property real u: Fernlo.spacing.unit
    readonly property bool nested: NestedSurfaceScope.nested

    implicitWidth: Math.max(Fernlo.spacing.minTarget, content.implicitWidth + 2 * u)
    implicitHeight: Math.max(Fernlo.spacing.minTarget, content.implicitHeight)
    activatable: true
    cornerRadius: Fernlo.elevation.buttonRadius
    onActivated: link.tapped()

    Accessible.role: Accessible.Button
    Accessible.name: SettingsTexts.backLinkLabel(link.title)
    Accessible.focusable: true
    Accessible.onPressAction: link.tapped()

    Rectangle {
        anchors.fill: parent
        radius: Fernlo.elevation.buttonRadius
        visible: mouse.containsMouse
        color: link.nested ? Fernlo.colors.surfaceRaised : Fernlo.colors.surfaceNested
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: link.tapped()
    }

    Row {
        id: content
        x: link.u
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1.5 * link.u
        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            icon: Icon.ArrowLeft
            size: SettingsMetrics.backGlyph
            color: Fernlo.colors.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: link.title
            textFormat: Text.PlainText
            font: Fernlo.type.labelStrong.font
            color: Fernlo.colors.accent
            Accessible.ignored: true
        }
    }
}
