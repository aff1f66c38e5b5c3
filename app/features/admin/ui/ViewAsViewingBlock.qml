import QtQuick
import Korvo.DesignSystem
import Korvo.Admin

// "Viewing as": who is viewed (their role at the chosen site), the minutes
// left, the allow-actions switch and the stop button.
KorvoSettingCard {
    id: card
    objectName: "view-as-viewing-card"

    readonly property ViewAsViewingModel viewing: ViewAsViewingModel {}
    readonly property viewAsViewingView view: card.viewing.state
    readonly property real u: Fernlo.spacing.unit

    header: card.view.header
    caption: card.view.caption

    Column {
        id: body
        width: parent ? parent.width : 0
        visible: card.view.shown

        KorvoIdentityHeader {
            objectName: "view-as-identity"
            width: body.width
            inset: true
            leading: KorvoAvatar {
                identity: card.view.avatarIdentity
                diameter: 56
                presence: card.view.presence
            }
            title: card.view.title
            titleLines: 2
            subtitle: card.view.subtitle
            semanticLabel: card.view.spoken
            adornment: card.view.disabledPill ? disabledPill : null
        }
        RolePill {
            id: disabledPill
            visible: card.view.disabledPill
            label: card.view.disabledLabel
            emphasis: RoleEmphasis.RoleEmphasis.neutral
        }
        KorvoRowDivider { width: body.width }
        KorvoSettingRow {
            objectName: "view-as-time-left"
            width: body.width
            title: card.view.timeLeftTitle
            value: card.view.timeLeftValue
            kind: KorvoRowKind.KorvoRowKind.readOnly
        }
        KorvoRowDivider { width: body.width }
        KorvoSwitchRow {
            objectName: "view-as-allow-actions"
            width: body.width
            title: card.view.allowActionsTitle
            subtitle: card.view.allowActionsSubtitle
            // The session's value: the switch moves once the answer is stored.
            value: card.view.allowActions
            onChangeRequested: (newValue) => card.viewing.setAllowActions(newValue, card)
        }
        Item {
            width: body.width
            height: stop.implicitHeight + 2 * card.u
            KorvoButton {
                id: stop
                objectName: "view-as-stop"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: card.view.stopLabel
                variant: KorvoButtonVariant.Secondary
                semanticLabel: card.view.stopSpoken
                busy: card.view.stopping
                onClicked: card.viewing.stop()
            }
        }
    }
}
