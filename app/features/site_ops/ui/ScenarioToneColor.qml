import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// The theme colour of a scenario's status tone.
QtObject {
    property int tone: ScenarioToneValue.Idle
    readonly property color color: tone === ScenarioToneValue.Pending ? Fernlo.colors.info
        : tone === ScenarioToneValue.Running ? Fernlo.colors.accent
        : tone === ScenarioToneValue.Recovering ? Fernlo.colors.success
        : tone === ScenarioToneValue.Rejected ? Fernlo.colors.warning
        : Fernlo.colors.textMuted
}
