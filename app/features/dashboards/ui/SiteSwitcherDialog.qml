import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Dashboards

// The switcher's dialog page: the app's dialog surface at most `dialogWidth`
// wide (720 on large windows, 560 on medium ones) and 640 high.
KorvoDialog {
    objectName: "site-switcher-dialog"

    property real dialogWidth: 560
    readonly property real roomWidth: Window.width > 0 ? Window.width - 2 * KorvoModal.dialogInsetHorizontal : dialogWidth

    minWidth: Math.min(dialogWidth, roomWidth)
    maxWidth: Math.min(dialogWidth, roomWidth)
    maxHeight: 640

    SiteSwitcherContent {
        showClose: true
    }
}
