import QtQuick
import QtQuick.Templates as T
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.StepUp
import Korvo.ViewModel

// /approve/:challengeId: a step-up request made on another device, shown so
// that the user can deny it (or approve it with this device's passkey).
Rectangle {
    id: screen

    required property string challengeId
    readonly property ApprovalViewModel model: approval
    readonly property approvalView view: approval.state
    readonly property screenStatus status: approval.status

    color: Fernlo.scaffoldBackground

    ApprovalViewModel {
        id: approval
        challengeId: screen.challengeId
    }
    ScreenFace {
        id: face
        status: screen.status
    }
    RouterView {
        id: router
    }

    Flickable {
        id: page
        objectName: "approval-page"
        readonly property real gutter: approval.pageGutter(Fernlo.spacing, width)
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 2 * gutter
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: Math.round((page.width - width) / 2)
            y: page.gutter
            width: Math.max(0, Math.min(Fernlo.spacing.readableMaxWidth, page.width - 2 * page.gutter))
            spacing: Fernlo.spacing.sectionGap

            Text {
                objectName: "approval-heading"
                width: parent.width
                text: StepUpTexts.approveTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            StepUpLine {
                objectName: "approval-loading"
                visible: face.loadingShown
                text: StepUpTexts.checkingRequest
                muted: true
            }
            StepUpLine {
                objectName: "approval-load-error"
                visible: face.failedShown
                text: screen.status.errorText
                error: true
            }
            StepUpLine {
                objectName: "approval-headline"
                text: screen.view.headline
            }
            StepUpLine {
                objectName: "approval-error"
                text: approval.errorText
                error: true
            }
            KorvoSettingCard {
                objectName: "approval-card"
                visible: screen.view.rows.length > 0
                width: parent.width
                StepUpRowList {
                    rows: screen.view.rows
                }
            }
            Row {
                objectName: "approval-actions"
                x: parent.width - width
                spacing: 2 * Fernlo.spacing.unit
                visible: !face.loadingShown

                KorvoButton {
                    objectName: "approval-deny"
                    visible: screen.view.offersDeny
                    anchors.verticalCenter: parent.verticalCenter
                    label: StepUpTexts.deny
                    variant: KorvoButtonVariant.Secondary
                    enabled: !approval.busy
                    onClicked: approval.deny()
                }
                KorvoButton {
                    objectName: "approval-approve"
                    visible: screen.view.canApprove
                    anchors.verticalCenter: parent.verticalCenter
                    label: StepUpTexts.approve
                    semanticLabel: approval.approveSpokenLabel
                    variant: KorvoButtonVariant.Primary
                    tall: true
                    busy: approval.busy
                    enabled: !approval.busy
                    onClicked: approval.approve()
                }
                KorvoButton {
                    objectName: "approval-done"
                    visible: !screen.view.canApprove
                    anchors.verticalCenter: parent.verticalCenter
                    label: StepUpTexts.done
                    variant: KorvoButtonVariant.Secondary
                    onClicked: approval.leave(router)
                }
            }
        }

        T.ScrollBar.vertical: T.ScrollBar {
            policy: page.contentHeight > page.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            padding: 2
            contentItem: Rectangle {
                implicitWidth: 3
                radius: 3
                color: Fernlo.colors.textMuted
            }
        }
    }
}
