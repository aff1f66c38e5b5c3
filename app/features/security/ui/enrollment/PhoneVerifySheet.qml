import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.StepUp
import Korvo.Security

// The phone verification sheet: the code request until a code has gone
// out, then the code entry. Closes its modal with true once verified.
Loader {
    id: sheet
    objectName: "phone-verify-sheet"

    required property string masked

    sourceComponent: sheetModel.sent ? codeEntry : requestForm

    PhoneVerifySheetModel {
        id: sheetModel
        masked: sheet.masked
        onCloseRequested: verified => sheet.KorvoModalRoute.close(verified)
    }

    Component {
        id: requestForm

        KorvoModalBody {
            objectName: "phone-verify-request"
            title: EnrollmentTexts.phoneTitle

            EnrollmentParagraph {
                objectName: "phone-verify-line"
                text: sheetModel.sendLine
            }
            Item {
                visible: sheetModel.errorText.length > 0
                implicitHeight: Fernlo.spacing.unit
            }
            EnrollmentParagraph {
                objectName: "phone-verify-error"
                visible: sheetModel.errorText.length > 0
                error: true
                text: sheetModel.errorText
            }

            actions: [
                KorvoButton {
                    objectName: "phone-verify-not-now"
                    enabled: !sheetModel.sending
                    label: EnrollmentTexts.notNow
                    variant: KorvoButtonVariant.Secondary
                    onClicked: sheetModel.notNow()
                },
                KorvoButton {
                    objectName: "phone-verify-send-again"
                    visible: !sheetModel.sending
                    label: EnrollmentTexts.sendAgain
                    variant: KorvoButtonVariant.Primary
                    onClicked: sheetModel.sendAgain()
                }
            ]
        }
    }

    Component {
        id: codeEntry

        CodeEntryBody {
            title: EnrollmentTexts.codeTitle
            message: sheetModel.codeMessage
            initialCooldown: sheetModel.resendAfter
            backLabel: EnrollmentTexts.notNow
            owner: sheetModel
        }
    }
}
