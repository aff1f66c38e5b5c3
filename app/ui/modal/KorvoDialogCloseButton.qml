import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The close button of dialogs: closes the nearest modal when it agrees to.
KorvoIconButton {
    objectName: "korvo-dialog-close-button"
    glyph: Icon.X
    tooltip: KorvoModal.closeLabel
    implicitWidth: Math.max(KorvoModal.closeButtonMinSize, Fernlo.spacing.minTarget)
    implicitHeight: Math.max(KorvoModal.closeButtonMinSize, Fernlo.spacing.minTarget)
    onClicked: KorvoModalRoute.maybeDismiss()
}
