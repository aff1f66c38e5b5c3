import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Notify

// The verify-code sheet: the code entry until the backend accepted a code,
// then the result, which may offer to route alarms to the method. Closes
// with true from the result, false on "Not now".
Loader {
    id: sheet
    objectName: "verify-code-sheet"

    required property string siteSlug
    required property string methodId
    required property string siteName
    required property string channel
    required property string destination
    required property bool justAdded
    property date cooldownEndsAt
    property int start: 0
    readonly property VerifyCodeSheetModel model: sheetModel

    sourceComponent: sheetModel.showsResult ? resultView : entryView

    VerifyCodeSheetModel {
        id: sheetModel
        siteSlug: sheet.siteSlug
        methodId: sheet.methodId
        siteName: sheet.siteName
        channel: sheet.channel
        destination: sheet.destination
        justAdded: sheet.justAdded
        initialCooldownEndsAt: sheet.cooldownEndsAt
        start: sheet.start
        onCloseRequested: result => {
            if (result === undefined)
                sheet.KorvoModalRoute.dismiss()
            else
                sheet.KorvoModalRoute.close(result)
        }
    }

    Component {
        id: entryView

        KorvoModalBody {
            objectName: "verify-entry"
            title: sheetModel.title

            Component.onCompleted: codeField.focusField()

            Column {
                spacing: Fernlo.spacing.panelPadding

                Text {
                    objectName: "verify-intro"
                    width: parent.width
                    text: sheetModel.intro
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.body.font
                    color: Fernlo.colors.textPrimary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                NotifyTextField {
                    id: codeField
                    width: parent.width
                    fieldName: "verify-code-field"
                    label: sheetModel.codeLabel
                    text: sheetModel.code
                    maximumLength: 6
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
                    inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                    onEdited: text => sheetModel.code = text
                    onSubmitted: if (!sheetModel.busy) sheetModel.checkCode()
                }
                NotifyCaption {
                    objectName: "verify-countdown"
                    width: parent.width
                    text: sheetModel.countdownLine
                }
                InlineError {
                    objectName: "verify-error"
                    width: parent.width
                    text: sheetModel.errorText
                }
                NotifyCaption {
                    objectName: "verify-notice"
                    width: parent.width
                    text: sheetModel.noticeText
                }
            }

            actions: [
                KorvoButton {
                    objectName: "verify-not-now"
                    label: sheetModel.notNowLabel
                    variant: KorvoButtonVariant.Secondary
                    enabled: !sheetModel.busy
                    onClicked: sheetModel.notNow()
                },
                KorvoButton {
                    objectName: "verify-send"
                    label: sheetModel.sendLabel
                    variant: sheetModel.needsSend ? KorvoButtonVariant.Primary : KorvoButtonVariant.Secondary
                    enabled: sheetModel.canSend
                    busy: sheetModel.busy
                    onClicked: sheetModel.sendNewCode()
                },
                KorvoButton {
                    objectName: "verify-check"
                    label: sheetModel.checkLabel
                    variant: sheetModel.needsSend ? KorvoButtonVariant.Secondary : KorvoButtonVariant.Primary
                    enabled: !sheetModel.busy
                    busy: sheetModel.busy
                    onClicked: sheetModel.checkCode()
                }
            ]
        }
    }

    Component {
        id: resultView

        KorvoModalBody {
            objectName: "verify-result"
            title: sheetModel.title

            Column {
                spacing: Fernlo.spacing.panelPadding

                Text {
                    objectName: "verify-result-body"
                    width: parent.width
                    text: sheetModel.resultBody
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.body.font
                    color: Fernlo.colors.textPrimary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                InlineError {
                    objectName: "verify-result-error"
                    width: parent.width
                    text: sheetModel.errorText
                }
            }

            actions: [
                KorvoButton {
                    objectName: "verify-close"
                    label: sheetModel.closeLabel
                    variant: sheetModel.offersRouting ? KorvoButtonVariant.Secondary : KorvoButtonVariant.Primary
                    enabled: !sheetModel.busy
                    onClicked: sheetModel.closeResult()
                },
                KorvoButton {
                    objectName: "verify-route"
                    visible: sheetModel.offersRouting
                    label: sheetModel.routeLabel
                    variant: KorvoButtonVariant.Primary
                    enabled: !sheetModel.busy
                    busy: sheetModel.busy
                    onClicked: sheetModel.alertMeOnThis()
                }
            ]
        }
    }
}
