import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.FieldReport

// "Mark it up": the report's screenshot filling the window, drawn over with
// the circle tool or hidden with the hide tool. Back and Escape leave it
// without a result; "Done" hands back the marks (showReportAnnotator).
Rectangle {
    id: page
    objectName: "report-annotator"

    required property ReportAnnotatorModel annotator
    readonly property reportAnnotatorTexts texts: annotator.texts
    readonly property real margin: Fernlo.spacing.contentPadding

    color: Fernlo.scaffoldBackground
    implicitWidth: 800
    implicitHeight: 600

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: page.margin
        spacing: page.margin

        RowLayout {
            objectName: "report-annotator-bar"
            Layout.fillWidth: true
            spacing: 2 * Fernlo.spacing.unit

            KorvoIconButton {
                objectName: "report-annotator-back"
                Layout.preferredWidth: Fernlo.spacing.minTarget
                Layout.preferredHeight: Fernlo.spacing.minTarget
                glyph: Icon.X
                tooltip: page.texts.backTooltip
                onClicked: page.KorvoModalRoute.dismiss()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Fernlo.spacing.unit / 2

                Text {
                    objectName: "report-annotator-title"
                    Layout.fillWidth: true
                    text: page.texts.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fernlo.type.title.font
                    color: Fernlo.colors.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "report-annotator-line"
                    Layout.fillWidth: true
                    text: page.texts.line
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Fernlo.type.bodySmall.font
                    color: Fernlo.colors.textSecondary
                }
            }
            KorvoButton {
                objectName: "report-annotator-done"
                label: page.texts.done
                variant: KorvoButtonVariant.Primary
                onClicked: page.annotator.done()
            }
        }

        ReportAnnotatorCanvas {
            objectName: "report-annotator-canvas"
            Layout.fillWidth: true
            Layout.fillHeight: true
            annotator: page.annotator
            markColour: Fernlo.colors.accent
            borderColour: Fernlo.colors.borderSubtle
        }

        RowLayout {
            id: tools
            objectName: "report-annotator-tools"
            readonly property real sharedMinimum: Math.max(circleTool.implicitWidth, hideTool.implicitWidth)
            Layout.fillWidth: true
            spacing: 2 * Fernlo.spacing.unit

            ReportAnnotatorToolButton {
                id: circleTool
                objectName: "report-annotator-circle"
                // Circle and Hide share the free width alike.
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                Layout.minimumWidth: tools.sharedMinimum
                label: page.texts.circle
                glyph: Icon.Circle
                checkable: true
                selected: page.annotator.tool === ReportAnnotatorModel.Circle
                onClicked: page.annotator.tool = ReportAnnotatorModel.Circle
            }
            ReportAnnotatorToolButton {
                id: hideTool
                objectName: "report-annotator-hide"
                // Circle and Hide share the free width alike.
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                Layout.minimumWidth: tools.sharedMinimum
                label: page.texts.hide
                glyph: Icon.EyeOff
                checkable: true
                selected: page.annotator.tool === ReportAnnotatorModel.Hide
                onClicked: page.annotator.tool = ReportAnnotatorModel.Hide
            }
            ReportAnnotatorToolButton {
                objectName: "report-annotator-undo"
                label: page.texts.undo
                glyph: Icon.Undo2
                enabled: page.annotator.canEdit
                onClicked: page.annotator.undo()
            }
            ReportAnnotatorToolButton {
                objectName: "report-annotator-clear"
                label: page.texts.clear
                glyph: Icon.Trash2
                enabled: page.annotator.canEdit
                onClicked: page.annotator.clear()
            }
        }
    }
}
