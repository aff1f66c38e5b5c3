import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Shell

// A short message at the bottom of the shell, gone after four seconds.
KorvoSnackBar {
    id: bar

    function show(message) {
        bar.text = message
        visible = true
        hideTimer.restart()
    }

    visible: false
    width: Math.min(KorvoModal.snackBarMaxWidth, parent ? parent.width - 2 * Fernlo.spacing.contentPadding
                                                        : KorvoModal.snackBarMaxWidth)

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: bar.visible = false
    }
}
