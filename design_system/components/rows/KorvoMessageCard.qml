import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// A setting card without header holding one row: a notice (no site, no
// right), a failure or an empty list, or a stale line with a tap action,
// which makes the row an action; without one it is read-only. rowKey names
// the row.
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
