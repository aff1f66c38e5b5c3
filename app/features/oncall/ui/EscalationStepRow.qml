import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// One step of the stepper: the rail with the numbered disc, and the step's
// card with its time, destinations, warnings and who it pages now.
RowLayout {
    id: stepRow

    required property escalationStepperRow row
    property bool actionable: false
    signal activated(int index)

    readonly property real u: Fernlo.spacing.unit
    readonly property bool highContrastBorder: !Fernlo.effects.criticalEmphasis.hasGlow
                                               && !Fernlo.effects.criticalEmphasis.hasFill

    objectName: "escalation-step-" + row.index
    spacing: 4 * u

    component AttentionLine: RowLayout {
        property alias text: label.text
        spacing: 1.5 * stepRow.u
        IconGlyph {
            Layout.alignment: Qt.AlignTop
            icon: Icon.TriangleAlert
            size: 4 * stepRow.u
            color: Fernlo.colors.warningText
        }
        Text {
            id: label
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font: Fernlo.type.bodySmall.font
            color: Fernlo.colors.warningText
        }
    }

    ColumnLayout {
        Layout.preferredWidth: 10 * stepRow.u
        Layout.fillHeight: true
        spacing: 0
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: stepRow.u / 2
            implicitHeight: stepRow.u
            color: stepRow.row.first ? "transparent" : Fernlo.colors.borderSubtle
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 10 * stepRow.u
            implicitHeight: 10 * stepRow.u
            radius: 5 * stepRow.u
            color: Fernlo.colors.surfaceRaised
            border.width: Fernlo.elevation.borderWidth
            border.color: Fernlo.colors.borderSubtle
            Text {
                anchors.centerIn: parent
                text: stepRow.row.number
                font: Fernlo.type.labelStrong.font
                color: Fernlo.colors.textPrimary
                Accessible.ignored: true
            }
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            implicitWidth: stepRow.u / 2
            color: Fernlo.colors.borderSubtle
        }
    }

    KorvoTapTarget {
        objectName: "escalation-step-card-" + stepRow.row.index
        Layout.fillWidth: true
        Layout.topMargin: stepRow.u
        Layout.bottomMargin: 2 * stepRow.u
        radius: Fernlo.elevation.nestedRadius
        tapAction: stepRow.actionable ? () => stepRow.activated(stepRow.row.index) : null
        Accessible.role: stepRow.actionable ? Accessible.Button : Accessible.StaticText
        Accessible.name: stepRow.row.spoken

        Rectangle {
            width: parent ? parent.width : implicitWidth
            implicitHeight: content.implicitHeight + 6 * stepRow.u
            radius: Fernlo.elevation.nestedRadius
            color: Fernlo.colors.surfaceNested
            border.width: stepRow.row.reachesNobody && stepRow.highContrastBorder ? 2 : Fernlo.elevation.borderWidth
            border.color: stepRow.row.reachesNobody ? Fernlo.colors.warning : Fernlo.colors.borderSubtle

            ColumnLayout {
                id: content
                anchors.fill: parent
                anchors.margins: 3 * stepRow.u
                spacing: 2 * stepRow.u

                Flow {
                    Layout.fillWidth: true
                    spacing: 2 * stepRow.u
                    Text {
                        text: stepRow.row.title
                        font: Fernlo.type.title.font
                        color: Fernlo.colors.textPrimary
                        Accessible.ignored: true
                    }
                    Text {
                        objectName: "escalation-step-at-" + stepRow.row.index
                        visible: text.length > 0
                        text: stepRow.row.at
                        font: Fernlo.type.bodySmall.font
                        color: Fernlo.colors.textSecondary
                        Accessible.ignored: true
                    }
                }

                Text {
                    text: "REACHES"
                    font: Fernlo.type.overline.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }

                Flow {
                    Layout.fillWidth: true
                    visible: stepRow.row.chips.length > 0
                    spacing: 1.5 * stepRow.u
                    Repeater {
                        model: stepRow.row.chips
                        Rectangle {
                            id: chip
                            required property escalationChipItem modelData
                            implicitWidth: chipText.implicitWidth + 5 * stepRow.u
                            implicitHeight: Math.max(9 * stepRow.u, chipText.implicitHeight + 2 * stepRow.u)
                            radius: Fernlo.elevation.pillRadius
                            color: Fernlo.colors.surface
                            border.width: Fernlo.elevation.borderWidth
                            border.color: Fernlo.colors.borderSubtle
                            Text {
                                id: chipText
                                anchors.centerIn: parent
                                textFormat: Text.StyledText
                                text: chip.modelData.kind + " <b><font color=\"" + Fernlo.colors.textPrimary + "\">"
                                      + chip.modelData.labelHtml + "</font></b>"
                                font: Fernlo.type.bodySmall.font
                                color: Fernlo.colors.textSecondary
                                Accessible.ignored: true
                            }
                        }
                    }
                }

                AttentionLine {
                    objectName: "escalation-step-nothing-" + stepRow.row.index
                    visible: stepRow.row.nothing.length > 0
                    Layout.fillWidth: true
                    text: stepRow.row.nothing
                }
                AttentionLine {
                    objectName: "escalation-step-nobody-" + stepRow.row.index
                    visible: stepRow.row.reachesNobodyText.length > 0
                    Layout.fillWidth: true
                    text: stepRow.row.reachesNobodyText
                }

                Repeater {
                    model: stepRow.row.lines
                    RowLayout {
                        id: line
                        required property escalationLineItem modelData
                        required property int index
                        objectName: "escalation-step-line-" + stepRow.row.index + "-" + line.index
                        Layout.fillWidth: true
                        spacing: 1.5 * stepRow.u
                        StatusDot {
                            visible: line.modelData.marker === EntryMarker.EntryMarker.reachable
                            color: Fernlo.colors.success
                            diameter: 2 * stepRow.u
                        }
                        IconGlyph {
                            visible: line.modelData.marker === EntryMarker.EntryMarker.unreachable
                            icon: Icon.TriangleAlert
                            size: 4 * stepRow.u
                            color: Fernlo.colors.warningText
                        }
                        Text {
                            objectName: "escalation-step-line-text-" + stepRow.row.index + "-" + line.index
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: line.modelData.text
                            textFormat: Text.PlainText
                            font: Fernlo.type.bodySmall.font
                            color: line.modelData.marker === EntryMarker.EntryMarker.unreachable
                                   ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
                            Accessible.ignored: true
                        }
                    }
                }

                Text {
                    objectName: "escalation-step-note-" + stepRow.row.index
                    visible: text.length > 0
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: stepRow.row.note
                    textFormat: Text.PlainText
                    font: Fernlo.type.bodySmall.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
            }
        }
    }
}
