import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.FieldReport

// The composer's dialog page: the app's dialog surface at most
// `dialogWidth` wide (680 on large windows, 560 on medium ones) and
// `dialogHeight` high.
KorvoDialog {
    id: dialog
    objectName: "field-report-dialog"

    required property FieldReportComposerModel composer
    property real dialogWidth: 560
    property real dialogHeight: 760
    readonly property real roomWidth: Window.width > 0 ? Window.width - 2 * KorvoModal.dialogInsetHorizontal : dialogWidth

    minWidth: Math.min(dialogWidth, roomWidth)
    maxWidth: Math.min(dialogWidth, roomWidth)
    maxHeight: dialogHeight

    FieldReportComposer {
        composer: dialog.composer
    }
}
