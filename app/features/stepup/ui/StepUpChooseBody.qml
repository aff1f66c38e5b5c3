import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.StepUp

// The sheet's list of ways to verify (and the passkey prompt's wait): the
// headline, the error line, the rows or a spinner, then Cancel or Close.
KorvoModalBody {
    id: body

    required property StepUpSheetModel model

    Column {
        spacing: Fernlo.spacing.panelPadding

        StepUpLine {
            objectName: "stepup-headline"
            text: body.model.headline
        }
        StepUpLine {
            objectName: "stepup-error"
            text: body.model.errorText
            error: true
        }
        Item {
            visible: body.model.stage === StepUpSheetModel.Passkey
            width: parent.width
            height: 12 * Fernlo.spacing.unit
            KorvoSpinner {
                objectName: "stepup-passkey-spinner"
                color: Fernlo.colors.textMuted
                anchors.centerIn: parent
            }
        }
        StepUpRowList {
            objectName: "stepup-rows"
            visible: body.model.stage !== StepUpSheetModel.Passkey && body.model.rows.length > 0
            width: parent.width
            rows: body.model.rows
            actions: true
            onChosen: rung => body.model.choose(rung)
        }
    }

    actions: [
        KorvoButton {
            objectName: "stepup-close"
            label: body.model.closeLabel
            variant: KorvoButtonVariant.Secondary
            enabled: !body.model.busy
            onClicked: body.model.cancel()
        }
    ]
}
