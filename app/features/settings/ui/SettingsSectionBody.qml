import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// A section page's blocks: one column, or, where allowed and wide enough,
// the start blocks beside the end blocks.
Item {
    id: body

    required property SettingsScreenModel screen
    property bool twoColumnsAllowed: false

    readonly property bool twoColumns: body.twoColumnsAllowed
        && SettingsMetrics.twoColumns(body.width, body.screen.startBlocks.length > 0, body.screen.endBlocks.length > 0)
    readonly property real columnWidth: (body.width - SettingsMetrics.blockGap) / 2

    implicitHeight: body.twoColumns ? Math.max(start.implicitHeight, end.implicitHeight) : single.implicitHeight

    component Block: SettingsBlockView {
        required property SettingsEntry modelData
        entry: modelData
    }

    Column {
        id: single
        visible: !body.twoColumns
        width: body.width
        spacing: SettingsMetrics.blockGap
        Repeater {
            model: body.twoColumns ? [] : body.screen.blocks
            delegate: Block { width: single.width }
        }
    }
    Column {
        id: start
        visible: body.twoColumns
        width: body.columnWidth
        spacing: SettingsMetrics.blockGap
        Repeater {
            model: body.twoColumns ? body.screen.startBlocks : []
            delegate: Block { width: start.width }
        }
    }
    Column {
        id: end
        visible: body.twoColumns
        x: body.columnWidth + SettingsMetrics.blockGap
        width: body.columnWidth
        spacing: SettingsMetrics.blockGap
        Repeater {
            model: body.twoColumns ? body.screen.endBlocks : []
            delegate: Block { width: end.width }
        }
    }
}
