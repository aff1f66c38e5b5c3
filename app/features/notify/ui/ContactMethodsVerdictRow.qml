import QtQuick
import Korvo.DesignSystem
import Korvo.Notify

// "Alerts at {site}": whether an alarm at the site reaches the user; read-only.
KorvoSettingRow {
    id: row
    required property string siteSlug
    required property string siteName

    objectName: "notify-verdict-row"
    title: verdict.title
    subtitle: verdict.subtitle
    value: verdict.value
    attention: verdict.attention
    semanticLabel: verdict.semanticLabel
    kind: KorvoRowKind.KorvoRowKind.readOnly
    trailing: verdict.loading ? spinner : null

    ContactMethodsVerdictRowModel {
        id: verdict
        siteSlug: row.siteSlug
        siteName: row.siteName
    }
    Component {
        id: spinner
        KorvoSpinner {}
    }
}
