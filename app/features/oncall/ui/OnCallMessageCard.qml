import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// A card without header holding one row, as the team hub's pages show them:
// the board's no-right and unknown cards, the sections' stale and empty
// rows (with a tap action).
KorvoSettingCard {
    id: card
    required property string title
    property string subtitle
    property string value
    property int icon: -1
    property bool attention: false
    property var tapAction: null
    property string rowKey

    KorvoSettingRow {
        objectName: card.rowKey
        title: card.title
        subtitle: card.subtitle
        value: card.value
        leadingIcon: card.icon
        attention: card.attention
        tapAction: card.tapAction
        kind: typeof card.tapAction === "function" ? KorvoRowKind.KorvoRowKind.action
                                                    : KorvoRowKind.KorvoRowKind.readOnly
    }
}
