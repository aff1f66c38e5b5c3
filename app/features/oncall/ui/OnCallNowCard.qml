import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// "ON CALL NOW": each person on call with whether a page would reach them,
// or the one attention row when nobody is.
KorvoSettingCard {
    id: card
    objectName: "oncall-now-card"
    required property OnCallSectionModel content
    header: content.texts.onCallNow
    caption: content.onCallNowCaption

    Repeater {
        model: card.content.onCallNowRows.length
        delegate: Column {
            id: entry
            required property int index
            readonly property onCallNowRowItem modelData: card.content.onCallNowRows[index] ?? blank
            // Shown while the index runs past a shrinking list.
            property onCallNowRowItem blank
            KorvoRowDivider {
                visible: entry.index > 0
                width: parent.width
            }
            KorvoSettingRow {
                objectName: "oncall-now-row-" + entry.index
                width: parent.width
                kind: KorvoRowKind.KorvoRowKind.readOnly
                title: entry.modelData.title || ""
                subtitle: entry.modelData.subtitle || ""
                value: entry.modelData.value || ""
                attention: entry.modelData.attention === true
                leading: (entry.modelData.identity || "").length > 0 ? avatar : null
            }
            Component {
                id: avatar
                KorvoAvatar {
                    identity: entry.modelData.identity || ""
                    initials: entry.modelData.initials || ""
                    diameter: 40
                }
            }
        }
    }
}
