import QtQuick
import Korvo.DesignSystem

// The centred progress indicator of a screen's first load, with 6 base units
// of space above and below; still while animations are off or it is hidden.
Item {
    id: progress
    objectName: "korvo-load-progress"
    implicitHeight: arc.height + 12 * Fernlo.spacing.unit

    ArcSpinnerItem {
        id: arc
        anchors.centerIn: parent
        width: 8 * Fernlo.spacing.unit
        height: width
        color: Fernlo.colors.accent
        strokeWidth: 3
        value: 0.75
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Loading"

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: arc.visible && WindowTickerMode.enabled && !KorvoMotionSettings.disableAnimations
        }
    }
}
