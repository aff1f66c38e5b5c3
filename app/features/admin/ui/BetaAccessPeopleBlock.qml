import QtQuick
import Korvo.DesignSystem
import Korvo.Admin

// The beta-access section's one card: "People", its caption and the body.
KorvoSettingCard {
    id: card
    objectName: "beta-access-card"

    header: body.view.header
    caption: body.view.caption

    BetaAccessPeopleBody {
        id: body
        width: parent ? parent.width : 0
    }
}
