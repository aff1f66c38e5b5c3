import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// "Privacy Policy · Terms of Service", centred, wrapping when the row does
// not fit: the separator stays after the first link while it fits there.
// Always available, also while the screen is busy.
Item {
    id: root

    required property LegalLinksModel model

    readonly property legalLinksPlacement placement: model.place(
        Qt.size(privacy.implicitWidth, privacy.implicitHeight),
        Qt.size(separator.implicitWidth, separator.implicitHeight),
        Qt.size(terms.implicitWidth, terms.implicitHeight), Fernlo.spacing.unit, width)
    implicitHeight: placement.height

    LoginTextButton {
        id: privacy
        objectName: "korvo-login-privacy"
        x: root.placement.privacy.x
        y: root.placement.privacy.y
        label: root.model.privacyLabel
        textColor: Fernlo.colors.textMuted
        textFont: Fernlo.type.body.font
        onClicked: root.model.openPrivacy()
    }
    Text {
        id: separator
        objectName: "korvo-login-legal-separator"
        x: root.placement.separator.x
        y: root.placement.separator.y
        visible: root.placement.separatorShown
        text: AuthTexts.legalSeparator
        textFormat: Text.PlainText
        font: Fernlo.type.body.font
        color: Fernlo.colors.textMuted
        Accessible.ignored: true
    }
    LoginTextButton {
        id: terms
        objectName: "korvo-login-terms"
        x: root.placement.terms.x
        y: root.placement.terms.y
        label: root.model.termsLabel
        textColor: Fernlo.colors.textMuted
        textFont: Fernlo.type.body.font
        onClicked: root.model.openTerms()
    }
}
