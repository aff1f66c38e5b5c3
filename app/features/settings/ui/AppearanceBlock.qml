import Korvo.DesignSystem
import Korvo.Settings

// The appearance section's one block: the "Appearance" card. The hub shows
// it inline.
KorvoSettingCard {
    id: card
    objectName: "appearance-card"

    header: body.view.header

    AppearanceCardBody {
        id: body
    }
}
