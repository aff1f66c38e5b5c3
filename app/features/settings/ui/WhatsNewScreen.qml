import QtQuick
import Korvo.DesignSystem
import Korvo.Settings
import Korvo.ViewModel

// The route "/whats-new": what changed since the release last acknowledged
// on this device, newest first, one bullet row per line and a divider
// between releases, under the title and the app's version; "Continue" below
// records it as seen and leaves. A centred column of bounded width; the
// notes scroll between the heading and the button. The button has the
// keyboard focus, so Enter or Space continues at once.
Rectangle {
    id: screen
    objectName: "whats-new-screen"

    readonly property alias viewModel: whatsNew
    readonly property whatsNewView view: whatsNew.state
    readonly property screenStatus status: whatsNew.status
    readonly property real u: Fernlo.spacing.unit
    readonly property real columnX: (width - view.columnWidth) / 2

    color: Fernlo.colors.background

    // The page takes the keyboard from the shell it covers.
    Component.onCompleted: continueButton.forceActiveFocus()

    WhatsNewScreenModel {
        id: whatsNew
        width: screen.width
    }
    ScreenFace {
        id: face
        status: screen.status
    }

    Column {
        id: heading
        objectName: "whats-new-heading"
        x: screen.columnX
        y: screen.view.gutter
        width: screen.view.columnWidth
        spacing: screen.u

        Text {
            objectName: "whats-new-title"
            width: parent.width
            text: screen.view.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.title.font
            color: Fernlo.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "whats-new-version"
            visible: screen.view.versionLine.length > 0
            width: parent.width
            text: screen.view.versionLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    ListView {
        id: notes
        objectName: "whats-new-notes"
        visible: face.readyShown
        x: screen.columnX
        width: screen.view.columnWidth
        anchors.top: heading.bottom
        anchors.topMargin: 4 * screen.u
        anchors.bottom: footer.top
        anchors.bottomMargin: 2 * screen.u
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.view.lines
        delegate: Column {
            id: line
            required property whatsNewLine modelData
            required property int index
            objectName: "whats-new-line-" + index
            width: ListView.view.width
            topPadding: line.modelData.dividerAbove ? 2 * Fernlo.spacing.unit : 0
            spacing: 2 * Fernlo.spacing.unit

            KorvoRowDivider {
                objectName: "whats-new-divider"
                visible: line.modelData.dividerAbove
                width: line.width
            }
            Row {
                width: line.width
                spacing: 2 * Fernlo.spacing.unit
                bottomPadding: 2 * Fernlo.spacing.unit
                Text {
                    id: bullet
                    text: line.modelData.bullet
                    textFormat: Text.PlainText
                    font: FernloText.type.body.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
                Text {
                    objectName: "whats-new-line-text"
                    width: line.width - bullet.width - parent.spacing
                    text: line.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: FernloText.type.body.font
                    color: Fernlo.colors.textPrimary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    Text {
        objectName: "whats-new-failed"
        visible: face.failedShown
        x: screen.columnX
        width: screen.view.columnWidth
        anchors.top: heading.bottom
        anchors.topMargin: 4 * screen.u
        text: screen.status.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.body.font
        color: Fernlo.colors.criticalText
    }

    Item {
        id: footer
        x: screen.columnX
        width: screen.view.columnWidth
        height: continueButton.height
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.view.gutter

        KorvoButton {
            id: continueButton
            objectName: "whats-new-continue"
            width: parent.width
            label: screen.view.continueLabel
            variant: KorvoButtonVariant.Primary
            tall: true
            onClicked: whatsNew.proceed()
        }
    }
}
