import QtQuick
import Korvo.DesignSystem

// The small progress spinner of the step-up views.
ArcSpinnerItem {
    width: 4 * Fernlo.spacing.unit
    height: width
    color: Fernlo.colors.textMuted
    strokeWidth: 2
    value: 0.75
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: WindowTickerMode.enabled && !KorvoMotionSettings.disableAnimations
    }
}
