import QtQuick
import Korvo.DesignSystem
import Korvo.Admin

// One person to view as, recent or from the directory: the avatar, the name,
// what they do and where, the pills, and a tap that starts viewing as them.
// While their start runs the row takes neither taps nor keyboard focus.
KorvoSettingRow {
    id: row

    required property viewAsPickRowItem item
    signal picked()

    objectName: row.item.key
    title: row.item.title
    subtitle: row.item.subtitle
    value: row.item.value
    semanticLabel: row.item.spoken
    kind: KorvoRowKind.KorvoRowKind.action
    tapAction: row.item.busy ? null : function() { row.picked() }
    leading: Component {
        KorvoAvatar {
            identity: row.item.avatarIdentity
            diameter: 40
            presence: row.item.presence
        }
    }
    trailing: row.item.pills.length > 0 ? pills : null

    Component {
        id: pills
        Row {
            spacing: Fernlo.spacing.unit
            Repeater {
                model: row.item.pills
                delegate: Loader {
                    id: pill
                    required property viewAsPillItem modelData
                    sourceComponent: pill.modelData.attention ? attention : role
                    Component {
                        id: role
                        RolePill {
                            label: pill.modelData.label
                            emphasis: pill.modelData.emphasis
                            muted: pill.modelData.muted
                        }
                    }
                    Component {
                        id: attention
                        AttentionPill { label: pill.modelData.label }
                    }
                }
            }
        }
    }
}
