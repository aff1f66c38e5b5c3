import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// The section's "Sign in with passkey" card.
KorvoSettingCard {
    header: SecuritySection.passkeyLoginTitle

    PasskeyLoginBody {}
}
