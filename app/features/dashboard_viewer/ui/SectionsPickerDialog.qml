import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.DashboardViewer

// The picker's dialog: the app's dialog surface at most 520 wide and 640 high.
KorvoDialog {
    id: dialog
    objectName: "sections-picker-dialog"

    property QtObject sections
    readonly property real roomWidth: Window.width > 0 ? Window.width - 2 * KorvoModal.dialogInsetHorizontal : 520

    minWidth: Math.min(520, roomWidth)
    maxWidth: Math.min(520, roomWidth)
    maxHeight: 640

    SectionsPickerContent {
        sections: dialog.sections
        showClose: true
    }
}
