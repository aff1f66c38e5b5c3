import QtQuick
import Korvo.DesignSystem
import Korvo.Admin

// The phone import section's one card: the caption and the row that opens
// the import sheet.
KorvoSettingCard {
    objectName: "import-phones-card"
    header: ImportPhonesTexts.cardHeader
    caption: ImportPhonesTexts.cardCaption

    ImportPhonesRow {}
}
