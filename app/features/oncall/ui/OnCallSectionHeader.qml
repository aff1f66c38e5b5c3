import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// A section's header: the title, the board's read stamp with its dot, and
// the section's actions. Compact: the actions below the title block,
// wrapped from the start. Medium and large: the title block takes the free
// width and the actions stand to its right, top-aligned, wrapped to the end.
Item {
    id: header
    objectName: "oncall-header"
    required property OnCallBoardViewModel view
    // The section's buttons.
    default property alias actions: holder.data
    readonly property real u: Fernlo.spacing.unit
    readonly property bool compact: view.formFactor === KorvoFormFactor.KorvoFormFactor.compact
    readonly property bool hasActions: compact ? startActions.children.length > 0 : endActions.count > 0
    // The actions take their width on one line, up to half the header.
    readonly property real endWidth: hasActions ? Math.min(endActions.implicitWidth, width / 2) : 0

    implicitHeight: compact ? titleBlock.height + (hasActions ? 2 * u + startActions.height : 0)
                            : Math.max(titleBlock.height, hasActions ? endActions.height : 0)

    // Holds the declared actions until place() moves them.
    Item {
        id: holder
        visible: false
        onChildrenChanged: Qt.callLater(header.place)
    }

    Column {
        id: titleBlock
        objectName: "oncall-header-title-block"
        width: header.compact || !header.hasActions ? header.width : header.width - header.endWidth - 4 * header.u
        spacing: header.u

        Text {
            objectName: "oncall-header-title"
            width: parent.width
            text: header.view.state.headerTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.title.font
            color: Fernlo.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            width: parent.width
            spacing: 2 * header.u
            StatusDot {
                objectName: "oncall-read-dot"
                visible: header.view.state.readDot !== 0
                diameter: 2 * header.u
                y: (stamp.font.pixelSize * 1.2 - diameter) / 2
                color: header.view.state.readDot === 2 ? Fernlo.colors.neutral : Fernlo.colors.success
            }
            Text {
                id: stamp
                objectName: "oncall-read-stamp"
                width: parent.width - (header.view.state.readDot !== 0 ? 4 * header.u : 0)
                text: header.view.state.stamp
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.bodySmall.font
                color: Fernlo.colors.textSecondary
            }
        }
    }

    Flow {
        id: startActions
        objectName: "oncall-header-actions-start"
        visible: header.compact
        y: titleBlock.height + 2 * header.u
        width: header.width
        spacing: 2 * header.u
    }

    ActionWrap {
        id: endActions
        objectName: "oncall-header-actions-end"
        // Counts only what shows, so it stays visible to count.
        visible: !header.compact
        x: header.width - width
        width: header.endWidth
        spacing: 2 * header.u
        runSpacing: header.u
    }

    // The actions go where the form factor puts them.
    function place() {
        const target = header.compact ? startActions : endActions
        const items = []
        for (const from of [holder, startActions, endActions]) {
            if (from === target)
                continue
            for (let i = 0; i < from.children.length; ++i)
                items.push(from.children[i])
        }
        for (const item of items)
            item.parent = target
    }
    onCompactChanged: place()
    Component.onCompleted: place()
}
