import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Notify

// "How we reach you" for a user with one alerting site: its verdict, its
// push and text switches, and the way to "Ways to reach you".
KorvoSettingCard {
    id: card
    objectName: "notify-single-site-card"

    header: reach.header

    RouterView { id: routerView }
    NotifyReachModel { id: reach }

    ContactMethodsVerdictRow {
        siteSlug: reach.siteSlug
        siteName: reach.siteName
    }
    KorvoRowDivider { visible: reach.setupKnown }
    SitePushSwitchRow {
        visible: reach.setupKnown
        siteSlug: reach.siteSlug
        siteName: reach.siteName
    }
    KorvoRowDivider { visible: reach.textRowShown }
    SiteTextSwitchRow {
        visible: reach.textRowShown
        siteSlug: reach.siteSlug
        siteName: reach.siteName
    }
    KorvoRowDivider {}
    KorvoSettingRow {
        objectName: "notify-ways-row"
        title: reach.waysTitle
        value: reach.summaryText
        attention: reach.summaryAttention
        kind: KorvoRowKind.KorvoRowKind.navigate
        tapAction: () => routerView.go(reach.waysPath)
    }
}
