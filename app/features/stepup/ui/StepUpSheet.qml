import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.StepUp

// The sheet of one step-up challenge (showStepUpSheet): the ways this device
// can verify, then the code entry, the wait for another device or the
// passkey prompt. It closes with { challengeId, runId } once verified, or
// with nothing.
Item {
    id: sheet

    required property stepUpSheetChallenge challenge
    required property string title
    readonly property StepUpSheetModel model: sheetModel

    implicitWidth: body.item ? body.item.implicitWidth : 0
    implicitHeight: body.item ? body.item.implicitHeight : 0

    StepUpSheetModel {
        id: sheetModel
        challenge: sheet.challenge
        onCloseWith: result => sheet.KorvoModalRoute.close(result)
        onDismissRequested: sheet.KorvoModalRoute.dismiss()
    }

    Component.onDestruction: sheetModel.markClosed()

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: sheetModel.stage === StepUpSheetModel.Code ? codeBody
                         : sheetModel.stage === StepUpSheetModel.Push ? pushBody : chooseBody
    }

    Component {
        id: chooseBody
        StepUpChooseBody {
            title: sheet.title
            model: sheetModel
        }
    }
    Component {
        id: pushBody
        StepUpPushBody {
            title: sheet.title
            model: sheetModel
        }
    }
    Component {
        id: codeBody
        CodeEntryBody {
            title: sheetModel.codeTitle
            message: sheetModel.codeMessage
            initialCooldown: sheetModel.resendWait
            backLabel: StepUpTexts.back
            owner: sheetModel
        }
    }
}
