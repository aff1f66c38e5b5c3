import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.ViewModel
import Korvo.FieldReport

// "Your reports": the reports the user has filed, with their state, in a
// dialog or a bottom sheet. It reads the list once when it opens; a failed
// list is read again by closing and opening it. It is as high as its rows
// need and scrolls within the dialog or sheet.
Item {
    id: content
    objectName: "my-reports"

    readonly property real padding: Fernlo.spacing.cardPadding
    readonly property myReportsView view: model.state
    readonly property screenStatus status: model.status

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 2 * padding

    MyReportsModel {
        id: model
    }
    ScreenFace {
        id: face
        status: content.status
        hasEmptyFace: true
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        ColumnLayout {
            id: column
            x: content.padding
            y: content.padding
            width: content.width - 2 * content.padding
            spacing: Fernlo.spacing.unit

            RowLayout {
                objectName: "my-reports-header"
                Layout.fillWidth: true
                spacing: Fernlo.spacing.unit

                Text {
                    objectName: "my-reports-title"
                    Layout.fillWidth: true
                    text: content.view.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.title.font
                    color: Fernlo.colors.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                KorvoIconButton {
                    objectName: "my-reports-close"
                    Layout.preferredWidth: Fernlo.spacing.minTarget
                    Layout.preferredHeight: Fernlo.spacing.minTarget
                    glyph: Icon.X
                    tooltip: content.view.closeTooltip
                    onClicked: content.KorvoModalRoute.dismiss()
                }
            }

            Text {
                objectName: "my-reports-loading"
                visible: face.loadingShown
                Layout.fillWidth: true
                text: content.view.loadingText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
            }
            Text {
                objectName: "my-reports-failed"
                visible: face.failedShown
                Layout.fillWidth: true
                text: content.status.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
            }
            Text {
                objectName: "my-reports-empty"
                visible: face.emptyShown
                Layout.fillWidth: true
                text: content.view.emptyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
            }

            Column {
                objectName: "my-reports-list"
                visible: face.readyShown
                Layout.fillWidth: true

                Repeater {
                    model: content.view.rows

                    delegate: Column {
                        id: entry
                        required property myReportRowItem modelData
                        required property int index

                        width: parent ? parent.width : 0

                        KorvoRowDivider {
                            visible: entry.index > 0
                            width: entry.width
                        }
                        RowLayout {
                            objectName: "my-report-row-" + entry.modelData.reportId
                            width: entry.width
                            spacing: 2 * Fernlo.spacing.unit

                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.topMargin: Fernlo.spacing.unit
                                Layout.bottomMargin: Fernlo.spacing.unit
                                spacing: Fernlo.spacing.unit / 2

                                Text {
                                    objectName: "my-report-category"
                                    Layout.fillWidth: true
                                    text: entry.modelData.category
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: Fernlo.type.labelStrong.font
                                    color: Fernlo.colors.textPrimary
                                }
                                Text {
                                    objectName: "my-report-message"
                                    visible: entry.modelData.message.length > 0
                                    Layout.fillWidth: true
                                    text: entry.modelData.message
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font: Fernlo.type.body.font
                                    color: Fernlo.colors.textSecondary
                                }
                                Text {
                                    objectName: "my-report-detail"
                                    Layout.fillWidth: true
                                    text: entry.modelData.detail
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: Fernlo.type.caption.font
                                    color: Fernlo.colors.textMuted
                                }
                            }
                            StatusPill {
                                id: pill
                                objectName: "my-report-pill"
                                visible: entry.modelData.hasPill
                                Layout.maximumWidth: entry.width / 2
                                label: entry.modelData.pillLabel
                                statusColor: pill.colorOf(entry.modelData.pillColor)

                                // The theme colour of a pill colour role (MyReportRowItem.pillColor).
                                function colorOf(role: int): color {
                                    switch (role) {
                                    case 0:
                                        return Fernlo.colors.brand;
                                    case 1:
                                        return Fernlo.colors.accent;
                                    case 2:
                                        return Fernlo.colors.textMuted;
                                    default:
                                        return Fernlo.colors.textSecondary;
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        T.ScrollBar.vertical: T.ScrollBar {
            policy: scroller.interactive ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            padding: 2
            contentItem: Rectangle {
                implicitWidth: 3
                radius: 3
                color: Fernlo.colors.textMuted
            }
        }
    }
}
