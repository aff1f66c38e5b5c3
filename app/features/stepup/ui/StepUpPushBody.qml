import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.StepUp

// The sheet while another device is asked to approve: what was asked, a
// spinner with "Waiting for approval…", and Cancel, which stops waiting.
KorvoModalBody {
    id: body

    required property StepUpSheetModel model

    Column {
        spacing: Fernlo.spacing.panelPadding

        StepUpLine {
            objectName: "stepup-push-text"
            text: body.model.pushText
        }
        Row {
            spacing: 2 * Fernlo.spacing.unit
            KorvoSpinner {
                color: Fernlo.colors.textMuted
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "stepup-push-waiting"
                anchors.verticalCenter: parent.verticalCenter
                text: StepUpTexts.waitingForApproval
                textFormat: Text.PlainText
                font: Fernlo.type.body.font
                color: Fernlo.colors.textMuted
            }
        }
    }

    actions: [
        KorvoButton {
            objectName: "stepup-push-cancel"
            label: StepUpTexts.cancel
            variant: KorvoButtonVariant.Secondary
            onClicked: body.model.cancelPush()
        }
    ]
}
