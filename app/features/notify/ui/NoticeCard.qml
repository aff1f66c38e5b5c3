import QtQuick
import Korvo.DesignSystem
import Korvo.Notify

// The contact-methods screen without a site: one card with one row.
Flickable {
    id: root
    objectName: "notify-notice-card"

    contentWidth: width
    contentHeight: card.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    KorvoSettingCard {
        id: card
        width: root.width
        KorvoSettingRow {
            kind: KorvoRowKind.KorvoRowKind.readOnly
            title: NotifyTexts.noSiteTitle
            subtitle: NotifyTexts.noSiteSubtitle
        }
    }
}
