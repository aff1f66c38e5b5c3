import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Notify

// "How we reach you" for a user with several alerting sites: one status row
// per site, each leading to that site's "Ways to reach you".
KorvoSettingCard {
    id: card
    objectName: "notify-multi-site-card"

    header: reach.header
    caption: reach.multiCaption
    headerTrailing: Component {
        Text {
            objectName: "notify-site-count"
            text: reach.siteCountText
            textFormat: Text.PlainText
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
        }
    }

    RouterView { id: routerView }
    NotifyReachModel { id: reach }

    Repeater {
        model: reach.sites
        delegate: ColumnLayout {
            id: siteRow
            required property notifySiteRow modelData
            required property int index
            spacing: 0
            KorvoRowDivider {
                visible: siteRow.index > 0
                Layout.fillWidth: true
            }
            KorvoSettingRow {
                objectName: "notify-site-row"
                Layout.fillWidth: true
                title: siteRow.modelData.name
                subtitle: siteRow.modelData.subtitle
                value: siteRow.modelData.value
                attention: siteRow.modelData.attention
                semanticLabel: siteRow.modelData.semanticLabel
                kind: KorvoRowKind.KorvoRowKind.navigate
                tapAction: () => routerView.go(siteRow.modelData.path)
            }
        }
    }
}
