import QtQuick
import QtQuick.Templates as T
import Korvo.DesignSystem
import Korvo.Modal

// The modal host's snack bar: a non-modal popup at the bottom of the window,
// above open dialogs and sheets, that takes neither focus nor clicks away
// from them. The host opens it, sets its text and closes it after a while;
// a bar with an action label shows the action and a dismiss button and stays
// until one of them is pressed.
T.Popup {
    id: popup

    property string text
    property string actionLabel

    signal actionPressed()
    signal dismissPressed()

    readonly property real maxWidth: parent ? parent.width - 2 * Fernlo.spacing.contentPadding : 0

    modal: false
    dim: false
    focus: false
    padding: 0
    z: 1000
    closePolicy: T.Popup.NoAutoClose
    background: null
    width: Math.min(KorvoModal.snackBarMaxWidth, maxWidth)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - implicitHeight - Fernlo.spacing.contentPadding : 0

    contentItem: KorvoSnackBar {
        objectName: "korvo-snackbar"
        text: popup.text
        actionLabel: popup.actionLabel
        onAction: popup.actionPressed()
        onDismiss: popup.dismissPressed()
    }
}
