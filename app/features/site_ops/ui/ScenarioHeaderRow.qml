import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// A scenario's read-only row: its title with the status pill beside it, the
// pill's detail as the row's value (beside the title when it fits, else
// under it) and its equipment and times below, laid out as a setting row.
Item {
    id: header

    required property scenarioRowView scenario
    required property color toneColor

    readonly property real u: Fernlo.spacing.unit
    readonly property bool valueInline: header.scenario.pillDetail.length === 0
        || KorvoRows.valueFitsInline(header, FernloText.type.body.font, header.scenario.title,
                                     FernloText.type.label.font, header.scenario.pillDetail, 3 * header.u, header.width)

    implicitHeight: Math.max(Fernlo.spacing.minTarget, column.implicitHeight + 1.5 * header.u)
    Accessible.role: Accessible.StaticText
    Accessible.name: header.scenario.title
    Accessible.description: KorvoRows.rowValue(header.scenario.subtitle, header.scenario.pillDetail)

    Column {
        id: column
        y: 0.75 * header.u
        width: header.valueInline && header.scenario.pillDetail.length > 0
               ? header.width - 3 * header.u - inlineValue.implicitWidth : header.width
        spacing: 0.5 * header.u
        Flow {
            id: titleLine
            width: parent.width
            spacing: 2 * header.u
            Text {
                id: title
                width: Math.min(implicitWidth, titleLine.width)
                text: header.scenario.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.body.font
                color: Fernlo.colors.textPrimary
                Accessible.ignored: true
            }
            StatusPill {
                objectName: "scenario-pill-" + header.scenario.key
                y: Math.max(0, (title.height - height) / 2)
                label: header.scenario.pillLabel
                statusColor: header.toneColor
                surfaceColor: NestedSurfaceScope.nested ? Fernlo.colors.surfaceNested : "transparent"
                semanticLabel: header.scenario.pillSpoken
            }
        }
        Text {
            visible: !header.valueInline
            width: parent.width
            text: header.scenario.pillDetail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.label.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
        Text {
            visible: text.length > 0
            width: parent.width
            text: header.scenario.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
    }
    Text {
        id: inlineValue
        visible: header.valueInline && text.length > 0
        anchors.right: parent.right
        y: column.y + titleLine.y + title.y + title.baselineOffset - baselineOffset
        text: header.scenario.pillDetail
        textFormat: Text.PlainText
        font: FernloText.type.label.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }
}
