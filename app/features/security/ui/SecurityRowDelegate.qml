import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// One row of a security card, drawn as its view model decided: a setting
// row, a switch row, a heading or a busy row, with the hairline above it
// when it follows another row. Its object name is the row's key.
Column {
    id: cell

    required property string rowKey
    required property int rowType
    required property string title
    required property string subtitle
    required property string value
    required property int kind
    required property bool attention
    required property int leadingIcon
    required property bool tappable
    required property bool busy
    required property string pill
    required property string semanticLabel
    required property bool checked
    required property bool dividerBefore

    signal activated(string key)
    signal toggled(string key, bool value)

    objectName: rowKey

    KorvoRowDivider {
        width: cell.width
        visible: cell.dividerBefore
    }

    Loader {
        width: cell.width
        sourceComponent: cell.rowType === SecurityRowsModel.SwitchRow ? switchRow
                       : cell.rowType === SecurityRowsModel.HeadingRow ? headingRow
                       : cell.rowType === SecurityRowsModel.SpinnerRow ? spinnerRow
                       : settingRow
    }

    Component {
        id: settingRow
        KorvoSettingRow {
            title: cell.title
            subtitle: cell.subtitle
            value: cell.value
            kind: cell.kind
            attention: cell.attention
            leadingIcon: cell.leadingIcon
            semanticLabel: cell.semanticLabel
            tapAction: cell.tappable ? () => cell.activated(cell.rowKey) : null
            trailing: cell.busy ? trailingSpinner : null
            titleAdornment: cell.pill.length > 0 ? pillAdornment : null
        }
    }

    Component {
        id: switchRow
        KorvoSwitchRow {
            title: cell.title
            subtitle: cell.subtitle
            value: cell.checked
            onChangeRequested: newValue => {
                if (!cell.busy)
                    cell.toggled(cell.rowKey, newValue)
            }
        }
    }

    Component {
        id: headingRow
        Text {
            topPadding: 3 * Fernlo.spacing.unit
            bottomPadding: Fernlo.spacing.unit
            text: cell.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.overline.font
            color: Fernlo.colors.textSecondary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Component {
        id: spinnerRow
        KorvoSettingRow {
            title: cell.title
            kind: KorvoRowKind.KorvoRowKind.readOnly
            Accessible.description: cell.title
            leading: Component {
                KorvoSpinner {}
            }
        }
    }

    Component {
        id: trailingSpinner
        KorvoSpinner {
            objectName: "security-row-spinner"
        }
    }

    Component {
        id: pillAdornment
        RolePill {
            label: cell.pill
            emphasis: RoleEmphasis.RoleEmphasis.primary
            Accessible.ignored: true
        }
    }
}
