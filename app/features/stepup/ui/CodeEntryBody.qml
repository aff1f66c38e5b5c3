import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.StepUp

// The body in which the user types a six-digit code that was texted or
// e-mailed (API: codeentryowner.h). Its owner checks the code and sends new
// ones; the body keeps the form rule, the wait before a new code and the
// error and info lines.
KorvoModalBody {
    id: body

    property string message
    property int initialCooldown: 0
    property string backLabel: StepUpTexts.back
    property QtObject owner: null
    readonly property CodeEntryModel model: entry

    CodeEntryModel {
        id: entry
        owner: body.owner
        initialCooldown: body.initialCooldown
    }

    Component.onCompleted: field.focusField()

    Column {
        spacing: Fernlo.spacing.panelPadding

        StepUpLine {
            objectName: "code-entry-message"
            text: body.message
        }
        CodeField {
            id: field
            width: parent.width
            label: StepUpTexts.codeFieldLabel
            onEdited: text => entry.code = text
            onSubmitted: entry.verify()
        }
        StepUpLine {
            objectName: "code-entry-countdown"
            text: entry.countdownLine
            muted: true
        }
        StepUpLine {
            objectName: "code-entry-info"
            text: entry.infoText
            muted: true
        }
        StepUpLine {
            objectName: "code-entry-error"
            text: entry.errorText
            error: true
        }
    }

    actions: [
        KorvoButton {
            objectName: "code-entry-back"
            label: body.backLabel
            variant: KorvoButtonVariant.Secondary
            enabled: !entry.busy
            onClicked: entry.back()
        },
        KorvoButton {
            objectName: "code-entry-resend"
            label: StepUpTexts.sendNewCode
            variant: KorvoButtonVariant.Secondary
            enabled: entry.canResend
            onClicked: entry.resend()
        },
        KorvoButton {
            objectName: "code-entry-check"
            label: StepUpTexts.checkCode
            variant: KorvoButtonVariant.Primary
            tall: true
            busy: entry.busy
            enabled: !entry.busy
            onClicked: entry.verify()
        }
    ]
}
