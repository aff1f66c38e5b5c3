import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The focus card's full-width Acknowledge button: outlined in the severity
// colour over a light tint of it (no tint in the plain high-contrast look),
// at least the large touch target tall. Focus goes through the ring.
KorvoFocusRing {
    id: button

    required property AlertCardItem card
    readonly property bool plain: Fernlo.effects.criticalEmphasis.plain

    signal clicked()

    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2
    implicitWidth: content.implicitWidth + 4 * Fernlo.spacing.unit
    implicitHeight: Math.max(Fernlo.spacing.largeTarget, content.implicitHeight)
    onActivated: button.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: "Acknowledge"
    Accessible.onPressAction: button.clicked()

    Rectangle {
        objectName: "alert-focus-ack-surface"
        anchors.fill: parent
        radius: Fernlo.elevation.buttonRadius
        color: button.plain ? "transparent"
                            : Qt.alpha(button.card.severityColor, 0.16 * button.card.severityColor.a)
        border.width: Math.max(Fernlo.elevation.borderWidth, 1.5)
        border.color: button.card.severityColor
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 2 * Fernlo.spacing.unit
        IconGlyph {
            icon: Icon.Check
            size: 18
            color: button.card.severityTextColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: "Acknowledge"
            textFormat: Text.PlainText
            font: FernloText.type.figureSmall.font
            color: button.card.severityTextColor
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
