import QtQuick
import Korvo.DesignSystem
import Korvo.Notify

// "Send a test alert" and what shows under it in each phase: the two answers
// while it asks, the steps to turn notifications on with "Send again" when
// nothing showed, or the error text. Needs nothing from its parent.
Column {
    id: root

    readonly property real pad: Fernlo.spacing.contentPadding

    objectName: "test-push"
    spacing: 0

    TestPushRowModel {
        id: rowModel
    }

    KorvoSettingRow {
        objectName: "test-push-row"
        width: root.width
        title: rowModel.title
        subtitle: rowModel.subtitle
        kind: KorvoRowKind.KorvoRowKind.action
        trailing: rowModel.spinner ? spinner : null
        tapAction: rowModel.tappable ? () => rowModel.send() : null
    }

    KorvoRowDivider { width: root.width; visible: rowModel.answersShown }
    KorvoSettingRow {
        objectName: "test-push-yes"
        visible: rowModel.answersShown
        width: root.width
        title: rowModel.yesText
        kind: KorvoRowKind.KorvoRowKind.action
        tapAction: () => rowModel.sawIt()
    }
    KorvoRowDivider { width: root.width; visible: rowModel.answersShown }
    KorvoSettingRow {
        objectName: "test-push-no"
        visible: rowModel.answersShown
        width: root.width
        title: rowModel.noText
        kind: KorvoRowKind.KorvoRowKind.action
        tapAction: () => rowModel.didNotSeeIt()
    }

    KorvoRowDivider { width: root.width; visible: rowModel.guidanceShown }
    Column {
        objectName: "test-push-guidance"
        visible: rowModel.guidanceShown
        x: root.pad
        width: root.width - 2 * root.pad
        topPadding: 1.5 * Fernlo.spacing.unit
        bottomPadding: 1.5 * Fernlo.spacing.unit
        spacing: Fernlo.spacing.unit
        Accessible.role: Accessible.Grouping
        Accessible.name: rowModel.guidanceTitle

        Text {
            objectName: "test-push-guidance-title"
            width: parent.width
            text: rowModel.guidanceTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textPrimary
        }
        Repeater {
            model: rowModel.guidanceLines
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
    KorvoRowDivider { width: root.width; visible: rowModel.guidanceShown }
    KorvoSettingRow {
        objectName: "test-push-send-again"
        visible: rowModel.guidanceShown
        width: root.width
        title: rowModel.sendAgainText
        kind: KorvoRowKind.KorvoRowKind.action
        tapAction: () => rowModel.send()
    }

    InlineError {
        objectName: "test-push-error"
        x: root.pad
        width: root.width - 2 * root.pad
        text: rowModel.errorText
    }

    Component {
        id: spinner
        KorvoSpinner {}
    }
}
