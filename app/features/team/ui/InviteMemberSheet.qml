import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Team

// Invite member: the e-mail (focused; Enter sends), the role rows and the
// caption that follows the chosen role, "Cancel" and "Send invite". It closes
// with {email, role} once the address is valid.
KorvoModalBody {
    id: root
    objectName: "invite-sheet"

    // FlRole values.
    required property list<int> roles
    required property string accessScope

    function send() {
        const result = invite.submit(email.text)
        if (result !== undefined && result !== null)
            KorvoModalRoute.close(result)
    }

    InviteSheetModel {
        id: invite
        roles: root.roles
        accessScope: root.accessScope
    }

    title: invite.title

    ColumnLayout {
        spacing: Fernlo.spacing.gap

        KorvoModalTextField {
            id: email
            objectName: "invite-sheet-email"
            Layout.fillWidth: true
            label: invite.emailLabel
            errorText: invite.emailError
            autoFocus: true
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onSubmitted: root.send()
        }
        RoleOptionsCard {
            objectName: "invite-sheet-roles"
            Layout.fillWidth: true
            options: invite.rows
            onPicked: role => invite.choose(role)
        }
        Text {
            objectName: "invite-sheet-caption"
            Layout.fillWidth: true
            text: invite.caption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
        }
    }

    actions: [
        KorvoButton {
            objectName: "invite-sheet-cancel"
            label: invite.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "invite-sheet-send"
            label: invite.sendLabel
            variant: KorvoButtonVariant.Primary
            tall: true
            onClicked: root.send()
        }
    ]
}
