import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// One escalation policy as a rail: step cards, the waits between them and
// the closing repeat row. With `actionable` the step cards, waits and the
// repeat box can be tapped; the owner handles the signals.
ColumnLayout {
    id: root
    objectName: "escalation-stepper"

    required property chainPolicyValue policy
    required property onCallBoardValue board
    required property date now
    property bool actionable: false

    signal stepActivated(int index)
    signal waitActivated(int index)
    signal repeatActivated()

    readonly property real u: Fernlo.spacing.unit

    spacing: 0

    EscalationStepperModel {
        id: stepperModel
        policy: root.policy
        board: root.board
        now: root.now
        actionable: root.actionable
    }

    component RailLine: Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: root.u / 2
        color: Fernlo.colors.borderSubtle
    }

    component Disc: Rectangle {
        property real across: 10 * root.u
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: across
        implicitHeight: across
        radius: across / 2
        border.width: Fernlo.elevation.borderWidth
        border.color: Fernlo.colors.borderSubtle
    }

    Repeater {
        model: stepperModel.rows

        Loader {
            id: rowLoader
            required property escalationStepperRow modelData
            Layout.fillWidth: true
            sourceComponent: modelData.kind === EscalationStepKind.EscalationStepKind.step ? stepComponent
                           : modelData.kind === EscalationStepKind.EscalationStepKind.wait ? waitComponent
                                                                                           : repeatComponent

            Component {
                id: stepComponent
                EscalationStepRow {
                    row: rowLoader.modelData
                    actionable: root.actionable
                    onActivated: index => root.stepActivated(index)
                }
            }

            Component {
                id: waitComponent
                RowLayout {
                    id: wait
                    readonly property escalationStepperRow row: rowLoader.modelData
                    objectName: "escalation-wait-" + wait.row.index
                    spacing: 4 * root.u

                    ColumnLayout {
                        Layout.preferredWidth: 10 * root.u
                        Layout.fillHeight: true
                        spacing: 0
                        RailLine { Layout.fillHeight: true }
                        Disc {
                            across: 7 * root.u
                            color: Fernlo.colors.surface
                            IconGlyph {
                                anchors.centerIn: parent
                                icon: Icon.Clock
                                size: 4 * root.u
                                color: Fernlo.colors.textSecondary
                            }
                        }
                        RailLine { Layout.fillHeight: true }
                    }

                    KorvoTapTarget {
                        objectName: "escalation-wait-target-" + wait.row.index
                        Layout.fillWidth: true
                        // As tall as its text, at least a touch target.
                        Layout.preferredHeight: Math.max(implicitHeight, Fernlo.spacing.minTarget)
                        radius: Fernlo.elevation.nestedRadius
                        tapAction: root.actionable ? () => root.waitActivated(wait.row.index) : null
                        Accessible.role: root.actionable ? Accessible.Button : Accessible.StaticText
                        Accessible.name: wait.row.spoken

                        Text {
                            objectName: "escalation-wait-text-" + wait.row.index
                            width: parent ? parent.width : implicitWidth
                            height: Math.max(implicitHeight, Fernlo.spacing.minTarget)
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.Wrap
                            textFormat: Text.StyledText
                            font: Fernlo.type.bodySmall.font
                            color: Fernlo.colors.textSecondary
                            text: wait.row.leadHtml + "<b><font color=\"" + Fernlo.colors.textPrimary + "\">"
                                  + wait.row.delayHtml + "</font></b>" + wait.row.tailHtml
                            Accessible.ignored: true
                        }
                    }
                }
            }

            Component {
                id: repeatComponent
                RowLayout {
                    id: repeat
                    readonly property escalationStepperRow row: rowLoader.modelData
                    objectName: "escalation-repeat"
                    spacing: 4 * root.u

                    ColumnLayout {
                        Layout.preferredWidth: 10 * root.u
                        Layout.alignment: Qt.AlignTop
                        spacing: 0
                        RailLine {
                            objectName: "escalation-repeat-rail"
                            implicitHeight: root.u
                            opacity: repeat.row.hasSteps ? 1 : 0
                        }
                        Disc {
                            color: Fernlo.colors.surface
                            IconGlyph {
                                anchors.centerIn: parent
                                icon: Icon.RefreshCw
                                size: 5 * root.u
                                color: Fernlo.colors.textSecondary
                            }
                        }
                    }

                    KorvoTapTarget {
                        objectName: "escalation-repeat-box"
                        Layout.fillWidth: true
                        Layout.topMargin: root.u
                        radius: Fernlo.elevation.nestedRadius
                        tapAction: root.actionable ? () => root.repeatActivated() : null
                        Accessible.role: root.actionable ? Accessible.Button : Accessible.StaticText
                        Accessible.name: repeat.row.spoken

                        Rectangle {
                            width: parent ? parent.width : implicitWidth
                            implicitHeight: repeatText.implicitHeight + 6 * root.u
                            radius: Fernlo.elevation.nestedRadius
                            color: "transparent"
                            border.width: Fernlo.elevation.borderWidth
                            border.color: Fernlo.colors.borderSubtle

                            ColumnLayout {
                                id: repeatText
                                anchors.fill: parent
                                anchors.margins: 3 * root.u
                                spacing: root.u
                                RowLayout {
                                    Layout.fillWidth: true
                                    Text {
                                        Layout.fillWidth: true
                                        text: repeat.row.title
                                        font: Fernlo.type.labelStrong.font
                                        color: Fernlo.colors.textPrimary
                                        wrapMode: Text.Wrap
                                        Accessible.ignored: true
                                    }
                                    Text {
                                        objectName: "escalation-repeat-value"
                                        text: repeat.row.value
                                        font: Fernlo.type.labelStrong.font
                                        color: Fernlo.colors.textPrimary
                                        Accessible.ignored: true
                                    }
                                }
                                Text {
                                    objectName: "escalation-repeat-explanation"
                                    Layout.fillWidth: true
                                    text: repeat.row.explanation
                                    wrapMode: Text.Wrap
                                    font: Fernlo.type.bodySmall.font
                                    color: Fernlo.colors.textSecondary
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
