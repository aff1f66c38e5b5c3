import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// "IN THE ROTATION": one row per member in turn order (a row offers moving
// and taking out), "Nobody yet" when the list is empty, then "Add someone".
// The list is the owning sheet's; changes go through it.
KorvoSettingCard {
    id: editor
    objectName: "participant-editor"
    required property RotaMemberList members
    readonly property real u: Fernlo.spacing.unit

    header: members.texts.header
    caption: members.texts.caption

    KorvoSettingRow {
        objectName: "participant-editor-nobody"
        visible: editor.members.empty
        kind: KorvoRowKind.KorvoRowKind.readOnly
        attention: true
        title: editor.members.texts.nobody
        subtitle: editor.members.texts.nobodySubtitle
    }

    Repeater {
        model: editor.members.rows

        ColumnLayout {
            id: entry
            required property onCallSheetRowItem modelData
            required property int index
            spacing: 0

            KorvoRowDivider {
                visible: entry.index > 0
                Layout.fillWidth: true
            }
            KorvoSettingRow {
                objectName: "participant-editor-row-" + entry.index
                Layout.fillWidth: true
                kind: KorvoRowKind.KorvoRowKind.action
                title: entry.modelData.title
                value: entry.modelData.value
                subtitle: entry.modelData.subtitle
                attention: entry.modelData.attention
                tapAction: () => editor.members.openMember(entry.index, editor)
            }
        }
    }

    Item {
        implicitHeight: add.implicitHeight + 2 * editor.u
        KorvoButton {
            id: add
            objectName: "participant-editor-add"
            y: editor.u
            label: editor.members.texts.add
            icon: Icon.Plus
            variant: KorvoButtonVariant.Secondary
            onClicked: editor.members.addSomeone(editor)
        }
    }
}
