import QtQuick
import Korvo.DesignSystem
import Korvo.BetaAccess

// Shown while the backend refuses this account the beta: the mark, what
// happened, and the two ways out (the production web app, or signing out).
// Centred, at most 360 wide with 24 of margin; it scrolls on short windows.
Rectangle {
    id: root
    objectName: "beta-access-screen"

    readonly property alias viewModel: screen
    readonly property real margin: 24
    readonly property real u: Fernlo.spacing.unit

    color: Fernlo.colors.background

    BetaAccessScreenModel {
        id: screen
        view: root
    }

    Flickable {
        id: flick
        objectName: "beta-access-scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 2 * root.margin)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: Math.min(360, flick.width - 2 * root.margin)
            x: (flick.width - width) / 2
            y: Math.max(root.margin, (flick.contentHeight - implicitHeight) / 2)
            spacing: 2 * root.u

            FernloMark {
                objectName: "beta-access-mark"
                anchors.horizontalCenter: parent.horizontalCenter
                size: 56
            }
            Text {
                objectName: "beta-access-heading"
                width: content.width
                text: screen.heading
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: FernloText.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "beta-access-body"
                width: content.width
                text: screen.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: FernloText.type.body.font
                color: Fernlo.colors.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: root.u }
            KorvoButton {
                objectName: "beta-access-open"
                width: content.width
                label: screen.openLabel
                variant: KorvoButtonVariant.Primary
                onClicked: screen.open()
            }
            KorvoButton {
                objectName: "beta-access-sign-out"
                width: content.width
                label: screen.signOutLabel
                variant: KorvoButtonVariant.Secondary
                busy: screen.signingOut
                enabled: !screen.signingOut
                onClicked: screen.signOut()
            }
        }
    }
}
