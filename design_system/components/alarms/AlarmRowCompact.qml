import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// One standing alarm as a tinted strip with a severity edge bar: the cascade
// layout (text column, optional sparkline) or the denser ledger layout
// (headline, dot-separated details, severity pill and age). The text speaks
// the whole row as one sentence; the "Ack" button stays outside it.
// `openAction` makes the row one tap target; `acknowledgeAction` offers
// "Ack" while not acknowledged.
AlarmRowCompactItem {
    id: row
    property var openAction: null
    property var acknowledgeAction: null

    readonly property real u: Fernlo.spacing.unit
    readonly property real radius: Fernlo.elevation.nestedRadius

    colors: Fernlo.colors
    type: Fernlo.type
    edgeWidth: Fernlo.elevation.accentBarWidth
    canOpen: typeof openAction === "function"
    canAcknowledge: typeof acknowledgeAction === "function"
    implicitWidth: 360
    implicitHeight: Math.max(ledger || canOpen ? Fernlo.spacing.minTarget : 0, body.implicitHeight + 4 * u)

    Rectangle {
        objectName: "korvo-alarm-row-frame"
        anchors.fill: parent
        radius: row.radius
        color: Fernlo.colors.surfaceNested
        border.width: row.ledger && Fernlo.effects.plainEmphasis ? Fernlo.elevation.borderWidth : 0
        border.color: Fernlo.colors.borderSubtle
    }

    // The edge bar: the frame's own rounded shape cut to the bar's width.
    Item {
        objectName: "korvo-alarm-row-edge"
        width: row.edgeWidth
        height: row.height
        clip: true
        Rectangle {
            width: row.width
            height: row.height
            radius: row.radius
            color: row.fillColor
        }
    }

    Loader {
        id: body
        x: row.edgeWidth + 3 * row.u
        y: 2 * row.u
        width: Math.max(0, row.width - row.edgeWidth - 6 * row.u)
        height: Math.max(implicitHeight, row.height - 4 * row.u)
        sourceComponent: row.ledger ? ledgerBody : cascadeBody
    }

    Rectangle {
        objectName: "korvo-alarm-row-ink"
        anchors.fill: parent
        radius: row.radius
        visible: row.canOpen && (tap.pressed || hover.hovered)
        color: Qt.rgba(Fernlo.colors.textPrimary.r, Fernlo.colors.textPrimary.g, Fernlo.colors.textPrimary.b,
                       tap.pressed ? 0.12 : 0.04)
    }
    HoverHandler { id: hover; enabled: row.canOpen }
    TapHandler {
        id: tap
        enabled: row.canOpen
        onTapped: row.openAction()
    }

    Component {
        id: cascadeBody
        RowLayout {
            spacing: 2 * row.u
            SafetyGlyph {
                visible: row.glyph
                severity: row.severity
                filled: row.glyphFilled
                size: 20
                color: row.textColor
                Accessible.ignored: true
            }
            ColumnLayout {
                objectName: "korvo-alarm-row-text"
                Layout.fillWidth: true
                spacing: row.u / 2
                Accessible.role: Accessible.StaticText
                Accessible.name: row.semanticSentence
                Text {
                    objectName: "korvo-alarm-row-title"
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    font: Fernlo.type.title.font
                    color: Fernlo.colors.textPrimary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                    ToolTipArea { text: row.title }
                }
                Text {
                    objectName: "korvo-alarm-row-detail"
                    visible: !row.hasValue && row.detail.length > 0
                    Layout.fillWidth: true
                    text: row.detail
                    textFormat: Text.PlainText
                    font: Fernlo.type.body.font
                    color: Fernlo.colors.textSecondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Text {
                    objectName: "korvo-alarm-row-age"
                    visible: !row.hasValue
                    Layout.fillWidth: true
                    text: row.age
                    textFormat: Text.PlainText
                    font: Fernlo.type.meta.font
                    color: Fernlo.colors.textSecondary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Item {
                    visible: row.hasValue
                    Layout.fillWidth: true
                    implicitHeight: valueSpan.implicitHeight
                    Text {
                        id: valueSpan
                        objectName: "korvo-alarm-row-value"
                        width: Math.min(implicitWidth, parent.width)
                        text: row.valueSpan
                        textFormat: Text.PlainText
                        font: Fernlo.type.bodyFigure.font
                        color: row.textColor
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                    Text {
                        objectName: "korvo-alarm-row-limit"
                        x: valueSpan.width
                        anchors.baseline: valueSpan.baseline
                        width: Math.max(0, parent.width - valueSpan.width)
                        text: row.limitSpan
                        textFormat: Text.PlainText
                        font: Fernlo.type.bodySmall.font
                        color: Fernlo.colors.textSecondary
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
                Text {
                    objectName: "korvo-alarm-row-ack-text"
                    visible: row.showsAckText
                    Layout.fillWidth: true
                    text: row.ackText
                    textFormat: Text.PlainText
                    font: Fernlo.type.meta.font
                    color: Fernlo.colors.textSecondary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
            BreachSparkline {
                objectName: "korvo-alarm-row-spark"
                visible: row.showSparkline
                Layout.preferredWidth: 96
                Layout.preferredHeight: 32
                height: 32
                samples: row.trend
                limit: row.limitValue
                color: row.textColor
                breachIndex: row.breachIndex
            }
            AlarmAckButton {
                objectName: "korvo-alarm-row-ack"
                visible: row.ackOffered
                labelColor: row.textColor
                onClicked: row.acknowledgeAction()
            }
        }
    }

    Component {
        id: ledgerBody
        RowLayout {
            spacing: 2 * row.u
            SafetyGlyph {
                severity: row.severity
                filled: row.glyphFilled
                size: 20
                color: row.textColor
                Accessible.ignored: true
            }
            ColumnLayout {
                objectName: "korvo-alarm-row-text"
                Layout.fillWidth: true
                spacing: row.u / 2
                Accessible.role: Accessible.StaticText
                Accessible.name: row.semanticSentence
                Text {
                    objectName: "korvo-alarm-row-headline"
                    Layout.fillWidth: true
                    text: row.ledgerHeadline
                    textFormat: Text.StyledText
                    font: Fernlo.type.title.font
                    color: Fernlo.colors.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Flow {
                    objectName: "korvo-alarm-row-details"
                    visible: row.ledgerDetails.length > 0
                    Layout.fillWidth: true
                    spacing: 1.5 * row.u
                    Repeater {
                        model: row.ledgerDetails
                        Row {
                            required property var modelData
                            spacing: 1.5 * row.u
                            width: Math.min(implicitWidth, parent.width)
                            Row {
                                spacing: row.u
                                IconGlyph {
                                    visible: modelData.icon >= 0
                                    icon: Math.max(0, modelData.icon)
                                    size: 14
                                    color: Fernlo.colors.textSecondary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    objectName: "korvo-alarm-row-detail-item"
                                    text: modelData.label
                                    textFormat: Text.PlainText
                                    font: Fernlo.type.meta.font
                                    color: Fernlo.colors.textSecondary
                                    wrapMode: modelData.lines > 1 ? Text.Wrap : Text.NoWrap
                                    maximumLineCount: modelData.lines
                                    elide: Text.ElideRight
                                    width: Math.min(implicitWidth, row.width / 2)
                                    anchors.verticalCenter: parent.verticalCenter
                                    Accessible.ignored: true
                                }
                            }
                            Text {
                                visible: !modelData.last
                                text: "\u00B7"
                                font: Fernlo.type.meta.font
                                color: Fernlo.colors.textMuted
                                anchors.verticalCenter: parent.verticalCenter
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
            GridLayout {
                objectName: "korvo-alarm-row-trailing"
                flow: row.trailingSideBySide ? GridLayout.LeftToRight : GridLayout.TopToBottom
                columnSpacing: 2 * row.u
                rowSpacing: row.u
                Accessible.ignored: true
                StatusPill {
                    objectName: "korvo-alarm-row-pill"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    label: row.pillWord
                    statusColor: row.fillColor
                    surfaceColor: Fernlo.colors.surfaceNested
                    Accessible.ignored: true
                }
                Text {
                    objectName: "korvo-alarm-row-ledger-age"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    text: row.age
                    textFormat: Text.PlainText
                    font: Fernlo.type.meta.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
            }
            AlarmAckButton {
                objectName: "korvo-alarm-row-ack"
                visible: row.ackOffered
                labelColor: row.textColor
                labelFont: Qt.font({ family: Fernlo.type.label.font.family,
                                     pixelSize: Fernlo.type.label.font.pixelSize, weight: 600 })
                onClicked: row.acknowledgeAction()
            }
        }
    }
}
