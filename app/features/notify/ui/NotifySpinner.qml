import QtQuick
import Korvo.DesignSystem

// The small circular progress of the notify rows (stroke 2); still while
// animations are off.
ArcSpinnerItem {
    id: spinner
    property real size: 4 * Fernlo.spacing.unit

    implicitWidth: size
    implicitHeight: size
    color: Fernlo.colors.accent
    strokeWidth: 2
    value: 0.75
    Accessible.ignored: true

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: spinner.visible && WindowTickerMode.enabled && !KorvoMotionSettings.disableAnimations
    }
}
