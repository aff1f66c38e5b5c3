import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem

// The chrome's error face: the error glyph on a flat line, the message and
// the actions "Try again" and "Report this" when there is room for them
// (PanelChromeRules decides); in the tight form the glyph and the line alone.
// At any size the message shows on hover. A tap on the tight face retries
// when a retry action is given; held down, or tapped with nothing to retry,
// it opens the message (with "Try again" when there is one).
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
    Accessible.onPressAction: if (face.tightButton) face.retry()

    function retry() {
        face.retryAction()
    }

    TapHandler {
        objectName: "korvo-panel-error-tap"
        enabled: !face.fit.roomy
        onTapped: {
            if (face.tightButton)
                face.retry()
            else if (face.message !== "")
                reason.open()
        }
        onLongPressed: if (face.message !== "") reason.open()
    }

    ToolTipArea {
        objectName: "korvo-panel-error-tip"
        active: face.message !== "" && !reason.visible
        text: face.message
    }

    Popup {
        id: reason
        objectName: "korvo-panel-error-reason"
        y: face.height
        width: Math.max(face.width, 240)
        padding: Fernlo.spacing.unit * 2
        contentItem: Column {
            spacing: Fernlo.spacing.unit
            Text {
                objectName: "korvo-panel-error-reason-text"
                width: reason.availableWidth
                text: face.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.caption.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            PanelFaceButton {
                objectName: "korvo-panel-error-reason-retry"
                visible: face.canRetry
                label: PanelChromeRules.retryText
                textColor: Fernlo.colors.accent
                action: function() {
                    reason.close()
                    face.retry()
                }
            }
        }
        background: Rectangle {
            color: Fernlo.colors.surfaceRaised
            border.color: Fernlo.colors.borderSubtle
            radius: 4
        }
    }

    Column {
        id: content
        visible: face.fit.roomy
        x: face.pad
        width: face.width - 2 * face.pad
        anchors.verticalCenter: parent.verticalCenter
        spacing: Fernlo.spacing.unit / 2
        Item {
            id: strip
            width: content.width
            height: Fernlo.spacing.titleBarHeight
            readonly property real gap: Fernlo.spacing.unit
            IconGlyph {
                id: roomyGlyph
                objectName: "korvo-panel-error-glyph"
                icon: Icon.TriangleAlert
                size: 20
                color: Fernlo.colors.textMuted
                anchors.centerIn: parent
            }
            LumoLine {
                width: Math.max(0, roomyGlyph.x - strip.gap)
                height: strip.height
                amplitude: 0
                cycles: 1
                color: Fernlo.colors.textMuted
                glow: 0
                phase: 0
                Accessible.ignored: true
            }
            LumoLine {
                x: roomyGlyph.x + roomyGlyph.width + strip.gap
                width: Math.max(0, strip.width - x)
                height: strip.height
                amplitude: 0
                cycles: 1
                color: Fernlo.colors.textMuted
                glow: 0
                phase: 0
                Accessible.ignored: true
            }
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

    Item {
        id: tight
        visible: !face.fit.roomy
        x: face.pad
        y: Fernlo.spacing.unit
        width: Math.max(0, face.width - 2 * face.pad)
        height: Math.max(0, face.height - 2 * Fernlo.spacing.unit)
        IconGlyph {
            id: tightGlyph
            objectName: "korvo-panel-error-glyph-tight"
            icon: Icon.TriangleAlert
            size: Math.max(0, Math.min(16, tight.height, tight.width))
            color: Fernlo.colors.textMuted
            anchors.verticalCenter: parent.verticalCenter
        }
        LumoLine {
            x: tightGlyph.width + Fernlo.spacing.unit
            width: Math.max(0, tight.width - x)
            height: tight.height
            amplitude: 0
            cycles: 1
            color: Fernlo.colors.textMuted
            glow: 0
            phase: 0
            Accessible.ignored: true
        }
    }
}
