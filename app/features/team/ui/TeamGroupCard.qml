import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

// A group of the roster: a setting card headed by the group's title with
// its caption and the number of entries, one member row per entry with
// dividers between, and the partner footer when given.
KorvoSettingCard {
    id: card
    required property teamGroupItem group
    property int density: TeamRowDensity.Stacked
    property list<string> busyUsernames: []
    signal opened(int index)
    signal navigate(string location)

    header: group.title
    caption: group.caption
    headerTrailing: Component {
        Text {
            text: card.group.count
            textFormat: Text.PlainText
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
        }
    }

    Repeater {
        model: card.group.rows
        Column {
            id: rowColumn
            required property teamRowItem modelData
            required property int index
            KorvoRowDivider { width: rowColumn.width; visible: rowColumn.index > 0 }
            TeamMemberRow {
                width: rowColumn.width
                entry: rowColumn.modelData
                density: card.density
                busy: card.busyUsernames.indexOf(rowColumn.modelData.username) >= 0
                onOpened: index => card.opened(index)
            }
        }
    }
    KorvoSettingRow {
        visible: card.group.emptyRow.length > 0
        kind: KorvoRowKind.KorvoRowKind.readOnly
        title: card.group.emptyRow
    }
    KorvoRowDivider { visible: card.group.hasFooter }
    KorvoSettingRow {
        objectName: "team-partner-footer"
        visible: card.group.hasFooter
        kind: KorvoRowKind.KorvoRowKind.navigate
        title: card.group.footerTitle
        subtitle: card.group.footerSubtitle
        leadingIcon: Icon.Users
        tapAction: function() { card.navigate(card.group.footerLocation) }
    }
}
