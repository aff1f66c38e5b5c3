import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// "Privacy Policy · Terms of Service", centred, one link per line when the
// row does not fit. Always available, also while the screen is busy.
Item {
    id: root

    required property LegalLinksModel model

    readonly property bool fitsOneRow: privacy.implicitWidth + separator.implicitWidth + terms.implicitWidth
                                       + 2 * links.spacing <= width
    implicitHeight: links.implicitHeight

    Grid {
        id: links
        anchors.horizontalCenter: parent.horizontalCenter
        columns: root.fitsOneRow ? 3 : 1
        spacing: Fernlo.spacing.unit
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter

        LoginTextButton {
            id: privacy
            objectName: "korvo-login-privacy"
            label: root.model.privacyLabel
            textColor: Fernlo.colors.textMuted
            textFont: Fernlo.type.body.font
            onClicked: root.model.openPrivacy()
        }
        Text {
            id: separator
            visible: root.fitsOneRow
            text: AuthTexts.legalSeparator
            textFormat: Text.PlainText
            font: Fernlo.type.body.font
            color: Fernlo.colors.textMuted
            Accessible.ignored: true
        }
        LoginTextButton {
            id: terms
            objectName: "korvo-login-terms"
            label: root.model.termsLabel
            textColor: Fernlo.colors.textMuted
            textFont: Fernlo.type.body.font
            onClicked: root.model.openTerms()
        }
    }
}
