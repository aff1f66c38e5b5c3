import QtQuick
import Korvo.DesignSystem

// The chrome's loading face: a heartbeat line that runs through every 2 s
// (on Qt's animation timer, only while the face is visible and animations
// are enabled; otherwise it stands at phase 0.25) with an optional label
// below it when the face is roomy.
Item {
    id: face
    property var label: null
    property bool heightBounded: true
    property real phase: 0

    readonly property bool hasLabel: label !== null && label !== undefined
    readonly property loadingFaceFit fit: PanelChromeRules.loadingFace(face, label, width, height, heightBounded)
    readonly property bool still: KorvoMotionSettings.disableAnimations
    readonly property alias animating: beat.running
    readonly property real shownPhase: still ? 0.25 : phase
    readonly property real pad: Fernlo.spacing.panelPadding

    implicitHeight: 2 * pad + Fernlo.spacing.titleBarHeight
                    + (labelText.visible ? Fernlo.spacing.unit / 2 + labelText.implicitHeight : 0)

    Accessible.role: Accessible.Animation
    Accessible.name: hasLabel ? String(label) : PanelChromeRules.loadingText

    NumberAnimation {
        id: beat
        target: face
        property: "phase"
        from: 0
        to: 1
        duration: 2000
        loops: Animation.Infinite
        running: face.visible && WindowTickerMode.enabled && !face.still
    }

    Column {
        visible: face.fit.roomy
        x: face.pad
        width: face.width - 2 * face.pad
        anchors.verticalCenter: parent.verticalCenter
        spacing: Fernlo.spacing.unit / 2
        LumoLine {
            objectName: "korvo-panel-loading-line"
            width: parent.width
            height: Fernlo.spacing.titleBarHeight
            amplitude: 0.42
            cycles: 1.6
            color: Fernlo.colors.accent
            glow: Fernlo.effects.lumoEmphasis.hasGlow ? 6 : 0
            phase: face.shownPhase
            Accessible.ignored: true
        }
        Text {
            id: labelText
            objectName: "korvo-panel-loading-label"
            visible: face.fit.roomy && face.hasLabel && face.fit.labelLines > 0
            width: parent.width
            text: face.hasLabel ? String(face.label) : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: Math.max(1, face.fit.labelLines)
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: FernloText.type.micro.font
            color: Fernlo.colors.textMuted
            Accessible.ignored: true
        }
    }

    LumoLine {
        objectName: "korvo-panel-loading-line-tight"
        visible: !face.fit.roomy
        x: face.pad
        y: Fernlo.spacing.unit
        width: Math.max(0, face.width - 2 * face.pad)
        height: Math.max(0, face.height - 2 * Fernlo.spacing.unit)
        amplitude: 0.42
        cycles: 1.6
        color: Fernlo.colors.accent
        glow: Fernlo.effects.lumoEmphasis.hasGlow ? 6 : 0
        phase: face.shownPhase
        Accessible.ignored: true
    }
}
