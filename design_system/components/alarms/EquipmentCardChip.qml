import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The alarm chip (the badge on the critical colour, or outlined in white on a
// flooded header) and, with `stateChip`, the outlined state chip.
Rectangle {
    id: chip

    required property string label
    property bool board: false
    property bool flood: false
    property bool stateChip: false
    property color tone: Fernlo.colors.criticalText // the state chip's colour

    readonly property color wordColor: stateChip ? tone
        : flood ? Fernlo.colors.onColor
        : Fernlo.readableForeground(Fernlo.colors.critical, Fernlo.colors.onColor, Fernlo.colors.onColorDark)

    implicitWidth: word.implicitWidth + (stateChip ? 12 : 16)
    implicitHeight: word.implicitHeight + (stateChip ? 4 : 6)
    radius: Fernlo.elevation.pillRadius
    color: stateChip || flood ? "transparent" : Fernlo.colors.critical
    border.width: stateChip ? 1 : flood ? 1.5 : 0
    border.color: stateChip ? tone : Fernlo.colors.onColor
    Accessible.ignored: true

    Text {
        id: word
        anchors.centerIn: parent
        text: chip.label
        textFormat: Text.PlainText
        font: chip.stateChip ? FernloText.type.microStrong.font
            : chip.board ? EquipmentCards.withPixelSize(FernloText.type.labelStrong.font, 18 * FernloText.type.scale)
            : FernloText.type.labelStrong.font
        color: chip.wordColor
        Accessible.ignored: true
    }
}
