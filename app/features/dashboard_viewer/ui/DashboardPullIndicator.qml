import QtQuick
import Korvo.DesignSystem

// The pull-to-refresh arc: it grows with the pull (`pull` 1 = far enough)
// and spins while the refresh runs.
ArcSpinnerItem {
    id: indicator
    objectName: "viewer-refresh-indicator"

    property real pull: 0
    property bool running: false

    width: 28
    height: 28
    y: running ? 2 * Fernlo.spacing.unit : Math.min(1, pull) * 6 * Fernlo.spacing.unit - height / 2
    visible: running || pull > 0
    color: Fernlo.colors.accent
    strokeWidth: 2.5
    value: running ? 0.75 : Math.min(1, pull) * 0.75

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: indicator.running && WindowTickerMode.enabled && !KorvoMotionSettings.disableAnimations
    }
}
