import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// "NO ALERT RULE": the breach row's outlined chip saying that nobody will be
// paged for this breach.
Rectangle {
    implicitWidth: word.implicitWidth + 12
    implicitHeight: word.implicitHeight + 4
    radius: Fernlo.elevation.pillRadius
    color: "transparent"
    border.width: 1
    border.color: Fernlo.colors.stale
    Accessible.ignored: true

    Text {
        id: word
        objectName: "korvo-no-rule-chip"
        x: 6
        y: 2
        text: AlarmWords.noAlertRule
        textFormat: Text.PlainText
        font: FernloText.type.microStrong.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }
}
