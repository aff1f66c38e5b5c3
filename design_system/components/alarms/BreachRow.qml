import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// One threshold breach that no alert rule covers: a dashed severity edge, the
// title, the value against its limit, "NO ALERT RULE" and a small trend
// (beside the text from 480 wide, under it below). Spoken as one sentence;
// a tap anywhere calls `tapAction` when it is a function.
BreachRowItem {
    id: row
    property var tapAction: null

    readonly property bool tappable: typeof tapAction === "function"
    readonly property real radius: 12
    readonly property real barWidth: Fernlo.elevation.accentBarWidth
    readonly property real inset: Fernlo.spacing.cardPadding

    colors: Fernlo.colors
    implicitWidth: 360
    implicitHeight: Math.max(Fernlo.spacing.minTarget, content.implicitHeight + 2 * inset)

    Rectangle {
        id: box
        anchors.fill: parent
        radius: row.radius
        color: row.backgroundColor
    }

    DashedEdgeBar {
        objectName: "korvo-breach-row-bar"
        width: row.barWidth
        height: row.height
        color: row.severityColor
        clipRadius: row.radius
    }

    Item {
        id: content
        objectName: "korvo-breach-row-content"
        x: row.barWidth + row.inset
        y: row.inset
        width: Math.max(0, row.width - row.barWidth - 2 * row.inset)
        implicitHeight: head.height + (row.hasSparkline && !row.wide ? 4 + 32 : 0)
        height: implicitHeight

        Accessible.role: Accessible.StaticText
        Accessible.name: row.semanticSentence

        SafetyGlyph {
            id: glyph
            y: 2
            severity: row.warning ? SafetySeverity.SafetySeverity.warning : SafetySeverity.SafetySeverity.critical
            filled: true
            size: 20
            Accessible.ignored: true
        }

        Row {
            id: trailing
            anchors.right: parent.right
            spacing: 8
            BreachSparkline {
                objectName: "korvo-breach-row-spark-wide"
                visible: row.wide && row.hasSparkline
                width: 96
                height: 32
                samples: row.trend
                limit: row.limitValue
                color: row.severityTextColor
                breachIndex: row.breachIndex
            }
            IconGlyph { icon: Icon.BellOff; size: 16; color: Fernlo.colors.textMuted }
            IconGlyph { icon: Icon.ChevronRight; size: 16; color: Fernlo.colors.textMuted }
        }

        Column {
            id: head
            x: glyph.width + 12
            width: Math.max(0, trailing.x - 8 - x)
            height: Math.max(implicitHeight, trailing.height, glyph.y + glyph.height)

            Text {
                id: title
                objectName: "korvo-breach-row-title"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                font: FernloText.type.title.font
                color: Fernlo.colors.textPrimary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
                ToolTipArea { text: row.title }
            }
            Item { width: 1; height: 2 }
            Item {
                width: parent.width
                height: value.implicitHeight
                Text {
                    id: value
                    objectName: "korvo-breach-row-value"
                    width: Math.min(implicitWidth, parent.width)
                    text: row.valueText
                    textFormat: Text.PlainText
                    font: FernloText.type.bodyFigure.font
                    color: row.severityTextColor
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Text {
                    objectName: "korvo-breach-row-limit"
                    visible: row.hasLimit
                    x: value.width
                    anchors.baseline: value.baseline
                    width: Math.max(0, parent.width - value.width)
                    text: row.limitLine
                    textFormat: Text.PlainText
                    font: FernloText.type.bodySmall.font
                    color: Fernlo.colors.textSecondary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
            Item { width: 1; height: 4 }
            NoRuleChip {}
        }

        BreachSparkline {
            objectName: "korvo-breach-row-spark-narrow"
            visible: !row.wide && row.hasSparkline
            x: 32
            y: head.height + 4
            width: Math.max(0, parent.width - 32)
            height: 32
            samples: row.trend
            limit: row.limitValue
            color: row.severityTextColor
            breachIndex: row.breachIndex
        }
    }

    // Border over the bar, so the bar sits inside it.
    Rectangle {
        objectName: "korvo-breach-row-border"
        anchors.fill: parent
        radius: row.radius
        color: "transparent"
        border.width: Fernlo.elevation.borderWidth
        border.color: Fernlo.colors.border
    }

    // The ink: a wash while pressed or hovered.
    Rectangle {
        objectName: "korvo-breach-row-ink"
        anchors.fill: parent
        radius: row.radius
        visible: row.tappable && (tap.pressed || hover.hovered)
        color: Qt.rgba(Fernlo.colors.textPrimary.r, Fernlo.colors.textPrimary.g, Fernlo.colors.textPrimary.b,
                       tap.pressed ? 0.12 : 0.04)
    }
    HoverHandler { id: hover; enabled: row.tappable }
    TapHandler {
        id: tap
        enabled: row.tappable
        onTapped: row.tapAction()
    }
}
