import QtQuick
import Korvo.DesignSystem

// One of the annotator's tool buttons: an icon and a one-line label, at least
// the large touch target high. Selected: accent content on a 12 % accent tint
// with a 1.5 accent border; unselected: secondary text on the surface with a
// subtle border; disabled: muted content, skipped by keyboard focus.
KorvoFocusRing {
    id: button

    required property string label
    required property int glyph
    property bool selected: false
    // A tool that stays chosen (Circle, Hide) rather than an action.
    property bool checkable: false

    signal clicked()

    readonly property color contentColor: !button.enabled ? Fernlo.colors.textMuted
                                        : button.selected ? Fernlo.colors.accent : Fernlo.colors.textSecondary

    readonly property real padding: 2 * Fernlo.spacing.unit
    readonly property real glyphSize: 18

    activatable: enabled
    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2
    implicitWidth: Math.max(Fernlo.spacing.largeTarget,
                            glyphSize + content.spacing + labelText.implicitWidth + 2 * padding)
    implicitHeight: Math.max(Fernlo.spacing.largeTarget, labelText.implicitHeight + 2 * Fernlo.spacing.unit)
    onActivated: button.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: checkable
    Accessible.checked: selected
    Accessible.focusable: enabled
    Accessible.onPressAction: if (button.enabled) button.clicked()

    Rectangle {
        objectName: "report-annotator-tool-surface"
        anchors.fill: parent
        radius: button.cornerRadius
        color: button.selected ? Qt.rgba(Fernlo.colors.accent.r, Fernlo.colors.accent.g, Fernlo.colors.accent.b, 0.12)
                               : Fernlo.colors.surface
        border.color: button.selected ? Fernlo.colors.accent : Fernlo.colors.borderSubtle
        border.width: button.selected ? 1.5 : 1
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 2 * Fernlo.spacing.unit
        Accessible.ignored: true

        IconGlyph {
            icon: button.glyph
            size: button.glyphSize
            color: button.contentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: labelText
            objectName: "report-annotator-tool-label"
            // Elided only when the row is too narrow for every label.
            width: Math.max(0, Math.min(implicitWidth,
                                        button.width - 2 * button.padding - button.glyphSize - content.spacing))
            text: button.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Fernlo.type.label.font
            color: button.contentColor
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
