import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Shell

// The site chooser: the user's sites with the current one marked. Choosing
// a site closes the chooser with its slug; closing it otherwise gives none.
KorvoModalBody {
    id: content

    required property var sites // [{ name, slug }]
    required property string currentSlug

    title: "Switch site"

    Text {
        width: parent ? parent.width : 0
        text: "Choose which plant to view"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.label.font
        color: Fernlo.colors.textSecondary
    }
    Column {
        width: parent ? parent.width : 0
        Repeater {
            model: content.sites
            KorvoSettingRow {
                required property var modelData
                width: parent.width
                title: modelData.name
                kind: KorvoRowKind.KorvoRowKind.select
                selected: modelData.slug === content.currentSlug
                tapAction: () => KorvoModalRoute.close(modelData.slug)
            }
        }
    }
}
