import QtQuick
import Korvo.DesignSystem

// The sections button: the sections icon and "Sections", or how many
// sections are hidden, in the accent colour while any are.
KorvoFocusRing {
    id: button

    property string label
    property bool accented: false
    readonly property color tint: accented ? Fernlo.colors.accent : Fernlo.colors.textSecondary

    signal clicked()

    activatable: true
    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2
    implicitWidth: Math.max(Fernlo.spacing.minTarget, row.implicitWidth + 4 * Fernlo.spacing.unit)
    implicitHeight: Fernlo.spacing.minTarget
    width: implicitWidth
    height: implicitHeight
    onActivated: button.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.clicked()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Fernlo.spacing.unit * 1.5
        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            icon: Icon.Rows3
            size: 18
            color: button.tint
        }
        Text {
            objectName: "viewer-sections-label"
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textFormat: Text.PlainText
            font: Fernlo.type.label.font
            color: button.tint
        }
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
