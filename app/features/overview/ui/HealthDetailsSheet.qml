import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Overview

// "Plant health": the figure and its formula, what it leaves out, the
// firing alert rules by onset and each system's contribution, worst first.
KorvoModalBody {
    id: sheet
    objectName: "health-details-sheet"
    readonly property HealthDetailsModel model: detailsModel

    title: detailsModel.title

    HealthDetailsModel { id: detailsModel }

    Text {
        objectName: "health-details-loading"
        visible: detailsModel.loading
        width: sheet.width - 2 * sheet.padding
        text: detailsModel.loadingText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: Fernlo.colors.textSecondary
    }

    Flow {
        visible: !detailsModel.loading
        width: sheet.width - 2 * sheet.padding
        spacing: 12
        Row {
            Text {
                objectName: "health-details-figure"
                text: detailsModel.figure
                textFormat: Text.PlainText
                font: Fernlo.type.figureLarge.font
                color: Fernlo.colors.textPrimary
            }
            Text {
                visible: detailsModel.hasPercent
                anchors.baseline: parent.children[0].baseline
                text: " %"
                font: Fernlo.type.body.font
                color: Fernlo.colors.textMuted
            }
        }
        Text {
            objectName: "health-details-counts"
            text: detailsModel.countsLine
            textFormat: Text.PlainText
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
    }

    Text {
        objectName: "health-details-explanation"
        visible: !detailsModel.loading
        width: sheet.width - 2 * sheet.padding
        // The formula is ours; the rest holds no outside text but is escaped anyway.
        text: "<b>" + detailsModel.formula + "</b>" + detailsModel.explanation.replace(/&/g, "&amp;").replace(/</g, "&lt;")
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        font: Fernlo.type.bodySmall.font
        color: Fernlo.colors.textMuted
    }

    Text {
        visible: !detailsModel.loading
        text: detailsModel.firingHeading
        topPadding: 12
        font: Fernlo.type.overline.font
        color: Fernlo.colors.textSecondary
    }
    Text {
        objectName: "health-details-none-firing"
        visible: !detailsModel.loading && detailsModel.firing.length === 0
        text: detailsModel.noneFiring
        font: Fernlo.type.bodySmall.font
        color: Fernlo.colors.textMuted
    }
    Repeater {
        model: detailsModel.loading ? [] : detailsModel.firing
        Item {
            id: alertRow
            required property healthFiringItem modelData
            width: sheet.width - 2 * sheet.padding
            implicitHeight: Math.max(Fernlo.spacing.minTarget, name.implicitHeight)
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.time + " " + modelData.name
            SafetyGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                size: 20
                severity: alertRow.modelData.critical ? SafetySeverity.SafetySeverity.critical
                                             : SafetySeverity.SafetySeverity.warning
                filled: !alertRow.modelData.acknowledged
            }
            Text {
                x: 28
                width: 18 * Fernlo.spacing.unit
                anchors.verticalCenter: parent.verticalCenter
                text: alertRow.modelData.time
                font: Fernlo.type.bodySmall.font
                color: Fernlo.colors.textMuted
            }
            Text {
                id: name
                x: 28 + 18 * Fernlo.spacing.unit
                width: parent.width - x
                anchors.verticalCenter: parent.verticalCenter
                text: alertRow.modelData.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Fernlo.type.body.font
                color: Fernlo.colors.textPrimary
            }
        }
    }

    Text {
        visible: !detailsModel.loading
        text: detailsModel.contributionHeading
        topPadding: 12
        font: Fernlo.type.overline.font
        color: Fernlo.colors.textSecondary
    }
    Repeater {
        model: detailsModel.loading ? [] : detailsModel.contributions
        Rectangle {
            id: row
            required property healthContributionItem modelData
            objectName: "health-contribution"
            width: sheet.width - 2 * sheet.padding
            implicitHeight: rowColumn.implicitHeight + 24
            radius: 12
            color: "transparent"
            border.color: Fernlo.colors.border
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.accessible
            readonly property color tone: modelData.tone === 1 ? Fernlo.colors.success
                                        : modelData.tone === 2 ? Fernlo.colors.criticalText
                                        : modelData.tone === 3 ? Fernlo.colors.warningText : Fernlo.colors.textMuted
            Column {
                id: rowColumn
                x: 12
                y: 12
                width: row.width - 24
                spacing: 6
                Item {
                    width: rowColumn.width
                    implicitHeight: Math.max(left.implicitHeight, value.implicitHeight)
                    Column {
                        id: left
                        width: rowColumn.width - value.implicitWidth - 12
                        Text {
                            width: left.width
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: Fernlo.type.labelStrong.font
                            color: Fernlo.colors.textPrimary
                        }
                        Text {
                            width: left.width
                            text: row.modelData.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Fernlo.type.bodySmall.font
                            color: Fernlo.colors.textMuted
                        }
                    }
                    Text {
                        id: value
                        anchors.right: parent.right
                        text: row.modelData.value
                        textFormat: Text.PlainText
                        font: Fernlo.type.labelStrong.font
                        color: row.tone
                    }
                }
                Rectangle {
                    visible: row.modelData.hasBar
                    width: rowColumn.width
                    height: 4
                    radius: 2
                    id: bar
                    color: Fernlo.colors.neutralFill
                    readonly property real total: row.modelData.healthy + row.modelData.warning + row.modelData.critical
                    Row {
                        Rectangle { height: 4; radius: 2; color: Fernlo.colors.success
                            width: bar.total > 0 ? bar.width * row.modelData.healthy / bar.total : 0 }
                        Rectangle { height: 4; radius: 2; color: Fernlo.colors.warning
                            width: bar.total > 0 ? bar.width * row.modelData.warning / bar.total : 0 }
                        Rectangle { height: 4; radius: 2; color: Fernlo.colors.critical
                            width: bar.total > 0 ? bar.width * row.modelData.critical / bar.total : 0 }
                    }
                }
            }
        }
    }
}
