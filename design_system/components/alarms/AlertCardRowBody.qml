import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The row card's body: the safety glyph, the texts, the evidence sparkline,
// the start time and the offered actions; one row from 480 wide, else a
// column with the sparkline and a line of time and actions beneath.
Item {
    id: body

    required property AlertCardItem card
    readonly property real unit: Fernlo.spacing.unit
    readonly property bool wide: card.rowWide(width)
    readonly property real glyphBox: 20 + 1.5 * unit

    implicitHeight: wide ? wideRow.implicitHeight : narrowColumn.implicitHeight

    AlertActionsSlot {
        id: actionsSlot
        actions: body.card.rowActions
        fadeIn: true
    }

    component Glyph: Item {
        required property AlertCardItem card
        width: 20 + 1.5 * Fernlo.spacing.unit
        height: 22
        SafetyGlyph {
            y: 2
            severity: parent.card.severity
            filled: parent.card.firing
            size: 20
            width: 20
            height: 20
            color: parent.card.resolved ? Fernlo.colors.neutral : parent.card.severityTextColor
        }
    }

    component Spark: BreachSparkline {
        required property AlertCardItem card
        samples: card.trend
        limit: card.limitValue
        color: card.severityTextColor
        breachIndex: card.breachIndex
        height: 44
    }

    Row {
        id: wideRow
        objectName: "alert-row-wide"
        visible: body.wide
        width: body.width
        Glyph { card: body.card }
        AlertRowTexts {
            card: body.card
            width: Math.max(0, body.width - body.glyphBox - 2 * body.unit - trailing.width)
        }
        Item { width: 2 * body.unit; height: 1 }
        Column {
            id: trailing
            width: Math.max(body.card.hasEvidence ? 132 : 0, time.implicitWidth, wideActions.naturalWidth)
            Loader {
                active: body.card.hasEvidence && body.wide
                visible: active
                anchors.right: parent.right
                width: 132
                height: active ? 44 + body.unit : 0
                sourceComponent: Spark { card: body.card; width: 132 }
            }
            Text {
                id: time
                objectName: "alert-row-time"
                anchors.right: parent.right
                text: body.card.timeText
                textFormat: Text.PlainText
                font: FernloText.type.meta.font
                color: Fernlo.colors.textMuted
            }
            Item { width: 1; height: body.unit; visible: actionsSlot.occupied }
            AlertRowActions {
                id: wideActions
                anchors.right: parent.right
                card: body.card
                slot: actionsSlot
            }
        }
    }

    Column {
        id: narrowColumn
        objectName: "alert-row-narrow"
        visible: !body.wide
        width: body.width
        Row {
            Glyph { card: body.card }
            AlertRowTexts {
                card: body.card
                width: Math.max(0, body.width - body.glyphBox)
            }
        }
        Loader {
            active: body.card.hasEvidence && !body.wide
            visible: active
            x: body.glyphBox
            width: body.width - body.glyphBox
            height: active ? 44 + body.unit : 0
            sourceComponent: Item {
                Spark { card: body.card; y: body.unit; width: parent.width }
            }
        }
        Item { width: 1; height: body.unit }
        Item {
            id: footer
            readonly property real lineWidth: body.width - body.glyphBox
            readonly property bool oneLine: narrowTime.implicitWidth + body.unit + narrowActions.naturalWidth
                                            <= lineWidth
            x: body.glyphBox
            width: lineWidth
            implicitHeight: oneLine ? Math.max(narrowTime.implicitHeight, narrowActions.implicitHeight)
                                    : narrowTime.implicitHeight + (actionsSlot.occupied ? body.unit + narrowActions.implicitHeight : 0)
            height: implicitHeight
            Text {
                id: narrowTime
                y: footer.oneLine ? (footer.height - height) / 2 : 0
                width: Math.min(implicitWidth, footer.lineWidth)
                text: body.card.timeText
                textFormat: Text.PlainText
                font: FernloText.type.meta.font
                color: Fernlo.colors.textMuted
                elide: Text.ElideRight
            }
            AlertRowActions {
                id: narrowActions
                x: footer.width - width
                y: footer.oneLine ? (footer.height - height) / 2 : narrowTime.height + body.unit
                availableWidth: footer.lineWidth
                card: body.card
                slot: actionsSlot
            }
        }
    }
}
