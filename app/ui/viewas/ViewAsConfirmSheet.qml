import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.ViewAs

// Confirming a view-as start: who, what it means, the roles line when given,
// an optional reason (Enter confirms), "Cancel" and "Start viewing".
KorvoModalBody {
    id: root
    objectName: "view-as-confirm"

    required property string displayName
    property string rolesLine

    function confirm() {
        KorvoModalRoute.close(ViewAsConfirm.result(reason.text))
    }

    title: ViewAsConfirm.title(displayName)

    Text {
        text: ViewAsConfirm.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: Fernlo.colors.textSecondary
    }
    Text {
        objectName: "view-as-confirm-roles"
        visible: root.rolesLine.length > 0
        text: root.rolesLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: Fernlo.colors.textPrimary
    }
    KorvoModalTextField {
        id: reason
        objectName: "view-as-confirm-reason"
        label: ViewAsConfirm.reasonLabel
        maximumLength: ViewAsConfirm.reasonMaxLength
        autoFocus: true
        onSubmitted: root.confirm()
    }

    actions: [
        KorvoButton {
            objectName: "view-as-confirm-cancel"
            label: ViewAsConfirm.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "view-as-confirm-start"
            label: ViewAsConfirm.startLabel
            semanticLabel: ViewAsConfirm.startSpoken(root.displayName)
            variant: KorvoButtonVariant.Primary
            tall: true
            onClicked: root.confirm()
        }
    ]
}
