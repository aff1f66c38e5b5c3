import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Team

// The verification phone of a member: the explanation, the number (focused,
// empty; Enter saves), "Cancel", "Remove number" when one is on record, and
// "Save". It closes with {number} ("+digits", or null to remove).
KorvoModalBody {
    id: root
    objectName: "phone-sheet"

    required property string email
    required property bool hasPhone
    property string masked
    property bool verified

    function save() {
        const result = phone.submit(field.text)
        if (result !== undefined && result !== null)
            KorvoModalRoute.close(result)
    }

    PhoneSheetModel {
        id: phone
        email: root.email
        hasPhone: root.hasPhone
        masked: root.masked
        verified: root.verified
    }

    title: phone.title

    ColumnLayout {
        spacing: Fernlo.spacing.gap

        Text {
            objectName: "phone-sheet-explanation"
            Layout.fillWidth: true
            text: phone.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
        KorvoModalTextField {
            id: field
            objectName: "phone-sheet-field"
            Layout.fillWidth: true
            label: phone.fieldLabel
            helperText: phone.helperText
            hint: phone.hint
            errorText: phone.error
            autoFocus: true
            inputMethodHints: Qt.ImhDialableCharactersOnly
            onSubmitted: root.save()
        }
    }

    actions: [
        KorvoButton {
            objectName: "phone-sheet-cancel"
            label: phone.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "phone-sheet-remove"
            visible: root.hasPhone
            label: phone.removeLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.close(phone.removal())
        },
        KorvoButton {
            objectName: "phone-sheet-save"
            label: phone.saveLabel
            variant: KorvoButtonVariant.Primary
            tall: true
            onClicked: root.save()
        }
    ]
}
