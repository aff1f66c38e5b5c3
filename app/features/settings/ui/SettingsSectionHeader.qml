import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Settings
import Korvo.Reporting

// The head of a section page: the back link when there is somewhere to go
// back to, the icon tile beside the title and description, then a divider.
// The report button ends the back link's row, or the title's row when there
// is no back link; icon-only while the header is compact.
Column {
    id: header

    property string title
    property int icon: 0
    property string description
    property string backTitle
    signal back()

    readonly property bool compact: SettingsMetrics.headerCompact(header.width)
    readonly property real dividerGap: SettingsMetrics.headerDividerGap(header.compact)
    readonly property real u: Fernlo.spacing.unit

    spacing: 0

    Item {
        visible: header.backTitle.length > 0
        width: header.width
        height: Math.max(backLink.implicitHeight, backReport.height)
        SettingsBackLink {
            id: backLink
            objectName: "settings-back-link"
            x: -header.u
            anchors.verticalCenter: parent.verticalCenter
            title: header.backTitle
            onTapped: header.back()
        }
        ReportAction {
            id: backReport
            objectName: "settings-header-report"
            compact: header.compact
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Item {
        visible: header.backTitle.length > 0
        width: 1
        height: header.u
    }
    Row {
        width: header.width
        spacing: 3 * header.u
        SettingsIconTile {
            id: tile
            glyph: header.icon
            emphasised: true
            size: header.compact ? SettingsIconTile.HeaderCompact : SettingsIconTile.Header
        }
        Column {
            width: header.width - tile.width - parent.spacing
                   - (titleReportSlot.width > 0 ? titleReportSlot.width + parent.spacing : 0)
            spacing: header.u
            Text {
                objectName: "settings-header-title"
                width: parent.width
                text: header.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: header.title
            }
            Text {
                visible: header.description.length > 0
                width: parent.width
                text: header.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: header.description
            }
        }
        Item {
            id: titleReportSlot
            visible: header.backTitle.length === 0
            width: visible ? titleReport.width : 0
            height: titleReport.height
            ReportAction {
                id: titleReport
                objectName: "settings-header-report"
                compact: header.compact
            }
        }
    }
    Item { width: 1; height: header.dividerGap }
    KorvoRowDivider { width: header.width }
    Item { width: 1; height: header.dividerGap }
}
