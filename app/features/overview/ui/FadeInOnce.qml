import QtQuick
import Korvo.DesignSystem

// A line of text that fades in once, over 200 ms (ease-out cubic), the first
// time it is shown; with animations off it is simply there. Outside texts
// stay plain.
Text {
    id: line

    property bool played: false
    property real shownOpacity: 0

    textFormat: Text.PlainText
    opacity: KorvoMotionSettings.disableAnimations ? 1 : shownOpacity

    NumberAnimation {
        id: fadeIn
        target: line
        property: "shownOpacity"
        from: 0
        to: 1
        duration: Fernlo.motion.fade
        easing.type: Easing.OutCubic
    }

    function play() {
        if (played || !visible)
            return
        played = true
        if (KorvoMotionSettings.disableAnimations)
            shownOpacity = 1
        else
            fadeIn.start()
    }

    Component.onCompleted: play()
    onVisibleChanged: play()
}
