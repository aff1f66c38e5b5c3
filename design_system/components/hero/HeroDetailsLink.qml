import QtQuick
import Korvo.DesignSystem

// "View health details" with a chevron: one button for assistive technology.
KorvoFocusRing {
    id: link

    objectName: "korvo-hero-details"
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(Fernlo.spacing.minTarget, row.implicitHeight)
    activatable: true
    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2

    Accessible.role: Accessible.Button
    Accessible.name: "View health details"
    Accessible.onPressAction: link.activated()

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: Fernlo.spacing.unit
        Accessible.ignored: true
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "View health details"
            textFormat: Text.PlainText
            color: Fernlo.colors.accent
            font: FernloText.type.labelSmall.font
        }
        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            icon: Icon.ChevronRight
            size: 16
            color: Fernlo.colors.accent
        }
    }
    TapHandler { onTapped: link.activated() }
}
