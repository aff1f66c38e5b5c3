import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// The theme colour of a CommandTone.
QtObject {
    property int tone: CommandTone.Primary
    readonly property color color: tone === CommandTone.Success ? Fernlo.colors.success
        : tone === CommandTone.Warning ? Fernlo.colors.warningText
        : tone === CommandTone.Critical ? Fernlo.colors.criticalText
        : tone === CommandTone.Muted ? Fernlo.colors.textMuted
        : tone === CommandTone.Neutral ? Fernlo.colors.neutral
        : tone === CommandTone.Secondary ? Fernlo.colors.textSecondary
        : Fernlo.colors.textPrimary
}
