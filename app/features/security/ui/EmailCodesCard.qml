import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// The section's "Email codes" card.
KorvoSettingCard {
    header: SecuritySection.emailCodesTitle

    EmailCodesBody {}
}
