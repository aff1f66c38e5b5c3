import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// The brand screen while the session is restored: the mark and the brand's
// heartbeat line, drawn in once from left to right. No controls, no texts.
Rectangle {
    id: root

    color: Fernlo.colors.background

    SplashReveal {
        id: reveal
        duration: Fernlo.motion.settle
        animationsDisabled: KorvoMotionSettings.disableAnimations
    }

    Column {
        anchors.centerIn: parent
        spacing: Fernlo.spacing.contentPadding

        FernloMark {
            objectName: "korvo-splash-mark"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 64
        }

        // The line is painted once into its own texture; a frame of the
        // reveal only moves the clip's edge.
        Item {
            id: lineArea
            objectName: "korvo-splash-line"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 44

            readonly property rect revealed: reveal.clipRect(Qt.size(width, height), reveal.t)

            Item {
                objectName: "korvo-splash-reveal"
                width: lineArea.revealed.width
                height: lineArea.revealed.height
                clip: true

                LumoLine {
                    width: lineArea.width
                    height: lineArea.height
                    amplitude: 0.7
                    cycles: 1
                    phase: 0
                    color: Fernlo.colors.accent
                    glow: Fernlo.effects.lumoEmphasis.hasGlow ? Fernlo.effects.lumoEmphasis.glow.blurRadius : 0
                    Accessible.ignored: true
                }
            }
        }
    }
}
