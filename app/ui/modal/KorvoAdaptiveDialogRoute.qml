import QtQuick
import Korvo.Modal

// The dialog of showAdaptiveModal on medium and large windows: a KorvoDialog
// of at most 560 x 640 around a KorvoDialogScope that holds the content.
KorvoDialogRoute {
    contentSlot: scope
    contentItem: KorvoDialog {
        minWidth: KorvoModal.dialogMaxWidth
        maxWidth: KorvoModal.dialogMaxWidth
        maxHeight: KorvoModal.dialogMaxHeight

        KorvoDialogScope {
            id: scope
        }
    }
}
