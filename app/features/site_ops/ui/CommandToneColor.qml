import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// The theme colour of a CommandTone: text colours for lines, the status
// colours themselves for a status dot.
QtObject {
    property int tone: CommandTone.Primary
    // A status dot: warning and critical in their own colours, not their text colours.
    property bool dot: false
    readonly property color color: tone === CommandTone.Success ? Fernlo.colors.success
        : tone === CommandTone.Warning ? (dot ? Fernlo.colors.warning : Fernlo.colors.warningText)
        : tone === CommandTone.Critical ? (dot ? Fernlo.colors.critical : Fernlo.colors.criticalText)
        : tone === CommandTone.Muted ? Fernlo.colors.textMuted
        : tone === CommandTone.Neutral ? Fernlo.colors.neutral
        : tone === CommandTone.Secondary ? Fernlo.colors.textSecondary
        : Fernlo.colors.textPrimary
}
