import QtQuick
import Korvo.DesignSystem

// The chip over the list while new criticals are held: "{n} new critical".
Rectangle {
    id: chip
    property int count: 0
    signal tapped()

    implicitWidth: label.implicitWidth + 32
    implicitHeight: 36
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Fernlo.colors.critical

    Text {
        id: label
        objectName: "new-critical-chip-label"
        anchors.centerIn: parent
        text: chip.count + " new critical"
        font: Fernlo.type.labelStrong.font
        color: "white"
    }
    TapHandler { onTapped: chip.tapped() }
}
