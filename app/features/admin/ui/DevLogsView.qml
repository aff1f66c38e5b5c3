import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Admin

// The developer log viewer: "Copy all" and "Clear" above the in-app log,
// newest first, or "No logs yet".
Item {
    id: root
    objectName: "dev-logs-view"

    readonly property alias viewModel: logs
    readonly property real u: Fernlo.spacing.unit

    DevLogsModel {
        id: logs
        view: root
    }

    RowLayout {
        id: actions
        width: parent.width
        spacing: 2 * root.u

        KorvoButton {
            objectName: "dev-logs-copy"
            label: logs.copyAllLabel
            variant: KorvoButtonVariant.Secondary
            enabled: !logs.empty
            onClicked: logs.copyAll()
        }
        KorvoButton {
            objectName: "dev-logs-clear"
            label: logs.clearLabel
            variant: KorvoButtonVariant.Secondary
            enabled: !logs.empty
            onClicked: logs.clear()
        }
        Item { Layout.fillWidth: true }
    }

    Text {
        objectName: "dev-logs-empty"
        visible: logs.empty
        y: actions.height + 2 * root.u
        width: parent.width
        text: logs.emptyText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.body.font
        color: Fernlo.colors.textSecondary
    }

    ListView {
        id: list
        objectName: "dev-logs-list"
        visible: !logs.empty
        y: actions.height + 2 * root.u
        width: parent.width
        height: parent.height - y
        clip: true
        model: logs.rows
        footer: Item { height: 4 * Fernlo.spacing.unit }
        boundsBehavior: Flickable.StopAtBounds

        delegate: Column {
            id: row
            required property int index
            required property string header
            required property bool warning
            required property string message

            objectName: "dev-log-row-" + row.index
            width: ListView.view.width
            topPadding: 2 * Fernlo.spacing.unit

            Text {
                objectName: "dev-log-header"
                width: row.width
                text: row.header
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.caption.font
                color: row.warning ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
            }
            Item { width: 1; height: 0.5 * Fernlo.spacing.unit }
            Text {
                objectName: "dev-log-message"
                width: row.width
                text: row.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.body.font
                color: Fernlo.colors.textPrimary
            }
            Item { width: 1; height: 2 * Fernlo.spacing.unit }
            KorvoRowDivider { width: row.width }
        }
    }
}
