import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The breaching value on the critical colour; while `glow`, the text casts
// the critical text glow.
Rectangle {
    id: pill

    required property string text
    required property font font
    property bool glow: false

    readonly property glowSpec textGlow: Fernlo.effects.criticalTextGlow

    implicitWidth: value.implicitWidth + 16
    implicitHeight: value.implicitHeight + 8
    radius: Fernlo.elevation.pillRadius
    color: Fernlo.colors.critical
    Accessible.ignored: true

    GlowTextShadow {
        objectName: "equipment-card-value-glow"
        visible: pill.glow && Fernlo.effects.hasCriticalTextGlow
        x: value.x - margin
        y: value.y - margin
        width: value.implicitWidth + 2 * margin
        height: value.implicitHeight + 2 * margin
        text: pill.text
        font: pill.font
        color: Qt.rgba(pill.textGlow.color.r, pill.textGlow.color.g, pill.textGlow.color.b,
                       Math.min(1, 0.6 * pill.textGlow.intensity))
        blurRadius: pill.textGlow.blurRadius
    }
    Text {
        id: value
        objectName: "equipment-card-value"
        x: 8
        y: 4
        text: pill.text
        textFormat: Text.PlainText
        font: pill.font
        color: Fernlo.readableForeground(Fernlo.colors.critical, Fernlo.colors.onColor, Fernlo.colors.onColorDark)
        Accessible.ignored: true
    }
}
