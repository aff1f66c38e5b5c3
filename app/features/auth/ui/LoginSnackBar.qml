import QtQuick
import Korvo.DesignSystem

// A short message at the bottom of the sign-in screen, gone after four seconds.
Rectangle {
    id: bar

    function show(text) {
        label.text = text
        visible = true
        shownFor.restart()
    }

    visible: false
    width: Math.min(560, parent ? parent.width - 2 * Fernlo.spacing.contentPadding : 560)
    implicitHeight: label.implicitHeight + 4 * Fernlo.spacing.unit
    radius: Fernlo.elevation.buttonRadius
    color: Fernlo.colors.surfaceRaised
    border.color: Fernlo.colors.borderSubtle
    border.width: Fernlo.elevation.borderWidth
    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text

    Text {
        id: label
        objectName: "korvo-login-snackbar-text"
        anchors.fill: parent
        anchors.margins: 2 * Fernlo.spacing.unit
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font: Fernlo.type.body.font
        color: Fernlo.colors.textPrimary
    }

    // On the app's clock (the design system's delay timers).
    DelayedCondition {
        id: shownFor
        condition: bar.visible
        delay: 4000
        onMetChanged: if (met) bar.visible = false
    }
}
