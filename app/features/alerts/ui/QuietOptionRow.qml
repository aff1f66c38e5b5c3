import QtQuick
import Korvo.DesignSystem

// One option of the mute and shelve sheets: a full-width row with the mute
// glyph before its label; a tap, Enter or Space emits activated().
KorvoFocusRing {
    id: row

    required property string label

    implicitHeight: Math.max(Fernlo.spacing.minTarget, text.implicitHeight + 2 * Fernlo.spacing.unit * 3)
    activatable: true
    cornerRadius: 10
    Accessible.role: Accessible.Button
    Accessible.name: row.label
    Accessible.onPressAction: row.activated()

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: tap.pressed ? Fernlo.colors.surfaceRaised
                           : tap.containsMouse ? Fernlo.colors.surfaceNested : "transparent"
    }
    IconGlyph {
        id: glyph
        icon: Icon.BellOff
        size: 20
        x: Fernlo.spacing.unit * 4
        anchors.verticalCenter: parent.verticalCenter
        color: Fernlo.colors.textSecondary
    }
    Text {
        id: text
        x: glyph.x + glyph.width + Fernlo.spacing.unit * 3
        width: row.width - x - Fernlo.spacing.unit * 4
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: FernloText.type.body.font
        color: Fernlo.colors.textPrimary
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.activated()
    }
}
