import QtQuick
import Korvo.DesignSystem

// The small turning arc (stroke 2) of a busy row or a short wait, `size`
// square, in the accent colour unless the caller gives another; hidden from
// assistive technology (the row beside it says what runs) and still while
// animations are off or it is hidden.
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
