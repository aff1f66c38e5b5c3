import Korvo.DesignSystem
import Korvo.Admin

// Who the user is: the avatar, the address and the site (the site over the
// address in the index), the role pills, and a chevron where it opens the
// account page.
KorvoIdentityHeader {
    id: header
    objectName: "account-identity-header"

    required property AccountIdentityHeaderModel model
    readonly property accountHeaderView view: header.model.state
    signal open()

    leading: KorvoAvatar {
        identity: header.view.avatarIdentity
        diameter: 48
        presence: AvatarPresence.AvatarPresence.active
    }
    title: header.view.title
    subtitle: header.view.subtitle
    semanticLabel: header.view.semanticLabel
    titleLines: 1
    tappable: header.view.tappable
    inset: header.view.inset
    selected: header.view.selected
    adornment: header.view.pills.length > 0 ? pills : null
    onTapped: header.open()

    AccountPillRow {
        id: pills
        visible: header.view.pills.length > 0
        view: header.view
        // The width of the header's text column.
        maxWidth: Math.max(0, header.width - 2 * header.sidePadding - Fernlo.spacing.identitySize - 3 * header.unit
                              - (header.tappable ? 6 * header.unit : 0))
    }
}
