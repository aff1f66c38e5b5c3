import QtQuick
import Korvo.DesignSystem

// The one text button of the design system. `enabled: false` stands for a
// button without an action: muted and skipped by keyboard focus. While `busy`
// a spinner replaces the label without changing the size, and neither taps
// nor Enter or Space call clicked(). The width ahead of layout comes from
// KorvoButtonMetrics.measuredWidth.
KorvoFocusRing {
    id: root

    required property string label
    required property int variant // KorvoButtonVariant.Primary or .Secondary
    property int icon: -1 // an Icon value, or -1 for none
    property bool busy: false
    property bool tall: false
    property string semanticLabel: ""

    readonly property alias hovered: ink.containsMouse
    readonly property alias pressed: ink.pressed
    readonly property alias interactive: look.interactive
    readonly property alias look: look

    signal clicked()

    // A busy button keeps its action here; activate() is what refuses it.
    function activate() {
        if (look.interactive)
            root.clicked()
    }

    activatable: enabled
    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2
    implicitWidth: content.implicitWidth + 8 * Fernlo.spacing.unit
    implicitHeight: Math.max(tall ? Fernlo.spacing.largeTarget : Fernlo.spacing.minTarget, content.implicitHeight)
    onActivated: activate()

    Accessible.role: Accessible.Button
    Accessible.name: look.accessibleName
    Accessible.description: look.accessibleDescription
    Accessible.focusable: enabled
    Accessible.onPressAction: activate()

    KorvoButtonModel {
        id: look
        colors: Fernlo.colors
        effects: Fernlo.effects
        elevation: Fernlo.elevation
        variant: root.variant
        enabled: root.enabled
        busy: root.busy
        hovered: ink.containsMouse
        pressed: ink.pressed
        focused: root.activeFocus
        label: root.label
        semanticLabel: root.semanticLabel
    }

    BoxShadowItem {
        anchors.fill: parent
        anchors.margins: -margin
        visible: look.shadows.length > 0
        shadows: look.shadows
        cornerRadius: root.cornerRadius
    }

    Rectangle {
        objectName: "korvo-button-surface"
        anchors.fill: parent
        radius: root.cornerRadius
        color: look.fillColor
        border.color: look.borderColor
        border.width: look.borderWidth
    }

    Row {
        id: content
        objectName: "korvo-button-content"
        anchors.centerIn: parent
        spacing: 2 * Fernlo.spacing.unit
        // Hidden but still sized while busy, so the button keeps its width.
        opacity: root.busy ? 0 : 1
        Accessible.ignored: true

        IconGlyph {
            visible: root.icon >= 0
            icon: root.icon
            size: 18
            color: look.contentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.label
            textFormat: Text.PlainText
            font: FernloText.type.label.font
            color: look.contentColor
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }

    ArcSpinnerItem {
        objectName: "korvo-button-spinner"
        visible: root.busy
        width: 16
        height: 16
        anchors.centerIn: parent
        color: look.contentColor
        strokeWidth: 2
        value: 0.75
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.busy && WindowTickerMode.enabled && !KorvoMotionSettings.disableAnimations
        }
    }

    MouseArea {
        id: ink
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
    }
}
