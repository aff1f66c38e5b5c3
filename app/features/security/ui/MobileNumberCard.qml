import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// The section's "Mobile number" card.
KorvoSettingCard {
    header: SecuritySection.mobileNumberTitle
    caption: SecuritySection.mobileNumberCaption

    MobileNumberBody {}
}
