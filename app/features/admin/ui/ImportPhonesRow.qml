import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Admin

// Opens the phone import sheet: a bottom sheet on compact windows, a dialog
// otherwise.
KorvoSettingRow {
    id: row
    objectName: "import-phones-row"

    title: ImportPhonesTexts.rowTitle
    subtitle: ImportPhonesTexts.rowSubtitle
    kind: KorvoRowKind.KorvoRowKind.action
    tapAction: () => KorvoModal.showAdaptiveModal(row, sheet, {})

    Component {
        id: sheet
        ImportPhonesSheet {}
    }
}
