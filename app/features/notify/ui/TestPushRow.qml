import QtQuick
import Korvo.DesignSystem
import Korvo.Notify

// "Send a test alert" and what shows under it in each phase: the two answers
// while it asks, the steps to turn notifications on with "Send again" when
// nothing showed, or the error text. Needs nothing from its parent.
Column {
    id: root

    readonly property real pad: Fernlo.spacing.contentPadding
    readonly property TestPushRowModel rowModel: TestPushRowModel {}

    objectName: "test-push"
    spacing: 0


    KorvoSettingRow {
        objectName: "test-push-row"
        width: root.width
        title: root.rowModel.title
        subtitle: root.rowModel.subtitle
        kind: KorvoRowKind.KorvoRowKind.action
        trailing: root.rowModel.spinner ? spinner : null
        tapAction: root.rowModel.tappable ? () => root.rowModel.send() : null
    }

    KorvoRowDivider { width: root.width; visible: root.rowModel.answersShown }
    KorvoSettingRow {
        objectName: "test-push-yes"
        visible: root.rowModel.answersShown
        width: root.width
        title: root.rowModel.yesText
        kind: KorvoRowKind.KorvoRowKind.action
        tapAction: () => root.rowModel.sawIt()
    }
    KorvoRowDivider { width: root.width; visible: root.rowModel.answersShown }
    KorvoSettingRow {
        objectName: "test-push-no"
        visible: root.rowModel.answersShown
        width: root.width
        title: root.rowModel.noText
        kind: KorvoRowKind.KorvoRowKind.action
        tapAction: () => root.rowModel.didNotSeeIt()
    }

    KorvoRowDivider { width: root.width; visible: root.rowModel.guidanceShown }
    Column {
        objectName: "test-push-guidance"
        visible: root.rowModel.guidanceShown
        x: root.pad
        width: root.width - 2 * root.pad
        topPadding: 1.5 * Fernlo.spacing.unit
        bottomPadding: 1.5 * Fernlo.spacing.unit
        spacing: Fernlo.spacing.unit
        Accessible.role: Accessible.Grouping
        Accessible.name: root.rowModel.guidanceTitle

        Text {
            objectName: "test-push-guidance-title"
            width: parent.width
            text: root.rowModel.guidanceTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textPrimary
        }
        Repeater {
            model: root.rowModel.guidanceLines
            delegate: Text {
                required property string modelData
                objectName: "test-push-guidance-step"
                width: parent.width
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.caption.font
                color: Fernlo.colors.textSecondary
            }
        }
    }
    KorvoRowDivider { width: root.width; visible: root.rowModel.guidanceShown }
    KorvoSettingRow {
        objectName: "test-push-send-again"
        visible: root.rowModel.guidanceShown
        width: root.width
        title: root.rowModel.sendAgainText
        kind: KorvoRowKind.KorvoRowKind.action
        tapAction: () => root.rowModel.send()
    }

    InlineError {
        objectName: "test-push-error"
        x: root.pad
        width: root.width - 2 * root.pad
        text: root.rowModel.errorText
    }

    Component {
        id: spinner
        KorvoSpinner {}
    }
}
