import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Auth

// The sign-in screen at /login: the brand, the controls of the stage the
// view model shows, and the legal links, in a scrollable column at most 360
// wide. A reset or invitation link in the route opens its stage.
Rectangle {
    id: root

    // The route's link; empty when absent.
    property string resetEmail
    property string resetCode
    property string inviteEmail
    property string inviteToken

    readonly property alias model: login
    readonly property real inset: 6 * Fernlo.spacing.unit

    color: Fernlo.colors.background

    RouterView {
        id: navigation
    }

    LoginViewModel {
        id: login
        objectName: "korvo-login-model"
        view: root
        resetEmail: root.resetEmail
        resetCode: root.resetCode
        inviteEmail: root.inviteEmail
        inviteToken: root.inviteToken
        onNavigate: location => navigation.go(location)
        onEmailFocusRequested: {
            if (stage.item instanceof SignInStage)
                stage.item.focusEmail()
        }
    }

    LegalLinksModel {
        id: legal
        onMessage: text => snackBar.show(text)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 2 * root.inset)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: Math.min(360, scroller.width - 2 * root.inset)
            x: (scroller.width - width) / 2
            y: Math.max(root.inset, (scroller.height - implicitHeight) / 2)
            spacing: Fernlo.spacing.contentPadding

            Column {
                width: parent.width
                spacing: Fernlo.spacing.gap

                FernloMark {
                    objectName: "korvo-login-mark"
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 56
                }
                Text {
                    width: parent.width
                    text: AuthTexts.brandName
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font: Fernlo.type.title.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
                LumoLine {
                    width: parent.width
                    height: 10
                    amplitude: 0.32
                    cycles: 1.4
                    phase: 0
                    glow: 0
                    color: Fernlo.colors.borderSubtle
                    Accessible.ignored: true
                }
            }

            // By URL, not as inline components: a stage's views compile when
            // it first shows, not all five before the first frame.
            Loader {
                id: stage
                objectName: "korvo-login-stage"
                width: parent.width
                readonly property url stageUrl: Qt.resolvedUrl(["SignInStage.qml", "NewPasswordStage.qml",
                                                                "TotpStage.qml", "InviteStage.qml",
                                                                "ResetStage.qml"][login.stage])
                function show() {
                    if (String(source) !== String(stageUrl))
                        setSource(stageUrl, { model: login })
                }
                onStageUrlChanged: show()
                Component.onCompleted: show()
            }

            LegalLinks {
                width: parent.width
                model: legal
            }
        }
    }

    LoginSnackBar {
        id: snackBar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Fernlo.spacing.contentPadding
    }
}
