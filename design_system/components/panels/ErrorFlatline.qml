import QtQuick
import Korvo.DesignSystem

// The chrome's error face: a flat line, the message and the actions "Try
// again" and "Report this" when there is room for them (PanelChromeRules
// decides); in the tight form the line alone, and the whole face retries
// on a tap when a retry action is given.
Item {
    id: face
    property string message
    property var reportAction: null
    property var retryAction: null
    property bool heightBounded: true

    readonly property bool canRetry: typeof retryAction === "function"
    readonly property bool canReport: typeof reportAction === "function"
    readonly property errorFaceFit fit: PanelChromeRules.errorFace(face, message, width, height, heightBounded,
                                                                   canRetry, canReport)
    readonly property bool tightButton: !fit.roomy && canRetry
    readonly property real pad: Fernlo.spacing.panelPadding

    implicitHeight: 2 * pad + content.implicitHeight

    Accessible.role: tightButton ? Accessible.Button : Accessible.StaticText
    Accessible.name: fit.roomy ? "" : message
    Accessible.description: tightButton ? PanelChromeRules.retryText : ""
    Accessible.onPressAction: if (face.tightButton) face.retryAction()

    TapHandler {
        objectName: "korvo-panel-error-tap"
        enabled: face.tightButton
        onTapped: face.retryAction()
    }

    Column {
        id: content
        visible: face.fit.roomy
        x: face.pad
        width: face.width - 2 * face.pad
        anchors.verticalCenter: parent.verticalCenter
        spacing: Fernlo.spacing.unit / 2
        LumoLine {
            width: parent.width
            height: Fernlo.spacing.titleBarHeight
            amplitude: 0
            cycles: 1
            color: Fernlo.colors.textMuted
            glow: 0
            phase: 0
            Accessible.ignored: true
        }
        Text {
            objectName: "korvo-panel-error-message"
            width: parent.width
            text: face.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: face.fit.messageLines
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: FernloText.type.micro.font
            color: Fernlo.colors.textMuted
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Flow {
            visible: face.fit.showRetry || face.fit.showReport
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, (retry.visible ? retry.implicitWidth : 0)
                                          + (report.visible ? report.implicitWidth : 0))
            PanelFaceButton {
                id: retry
                objectName: "korvo-panel-retry"
                visible: face.fit.showRetry
                label: PanelChromeRules.retryText
                textColor: Fernlo.colors.accent
                action: face.retryAction
            }
            PanelFaceButton {
                id: report
                objectName: "korvo-panel-report"
                visible: face.fit.showReport
                label: PanelChromeRules.reportText
                textColor: Fernlo.colors.textSecondary
                action: face.reportAction
            }
        }
    }

    LumoLine {
        visible: !face.fit.roomy
        x: face.pad
        y: Fernlo.spacing.unit
        width: Math.max(0, face.width - 2 * face.pad)
        height: Math.max(0, face.height - 2 * Fernlo.spacing.unit)
        amplitude: 0
        cycles: 1
        color: Fernlo.colors.textMuted
        glow: 0
        phase: 0
        Accessible.ignored: true
    }
}
