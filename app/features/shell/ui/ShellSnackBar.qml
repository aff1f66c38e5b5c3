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
        shownFor.restart()
    }

    visible: false
    width: Math.min(KorvoModal.snackBarMaxWidth, parent ? parent.width - 2 * Fernlo.spacing.contentPadding
                                                        : KorvoModal.snackBarMaxWidth)

    // On the app's clock (the design system's delay timers).
    DelayedCondition {
        id: shownFor
        condition: bar.visible
        delay: 4000
        onMetChanged: if (met) bar.visible = false
    }
}
