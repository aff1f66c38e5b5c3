import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// A tappable card of a grid of choices (the dashboard list). Hover and press
// show only in its border; keyboard activation runs the tap action without
// the pressed look. A title cut after two lines gets a tooltip. Pointer
// handlers, not a hover-enabled MouseArea: in Qt 6.4 that would take the
// hover from the title's tooltip.
KorvoFocusRing {
    id: lc
    required property string title
    property var tapAction: null
    property int leadingIcon: -1
    property Component leading
    property string subtitle
    property bool marked: false

    readonly property bool hovered: hover.hovered
    readonly property bool pressed: tap.pressed
    readonly property int animMs: KorvoMotionSettings.disableAnimations ? 0 : 120

    implicitWidth: 280
    implicitHeight: Math.max(64, content.implicitHeight + 28)
    Behavior on implicitHeight { NumberAnimation { duration: lc.animMs; easing.type: Easing.OutCubic } }

    Accessible.role: Accessible.Button
    Accessible.name: subtitle.length > 0 ? title + ", " + subtitle : title
    Accessible.focusable: true
    Accessible.onPressAction: if (typeof lc.tapAction === "function") lc.tapAction()

    activatable: typeof tapAction === "function"
    cornerRadius: 12
    onActivated: tapAction()

    Rectangle {
        id: box
        objectName: "korvo-list-card-box"
        anchors.fill: parent
        radius: 12
        color: Fernlo.colors.surface
        border.width: 1
        border.color: KorvoRows.listCardBorder(Fernlo.colors, lc.hovered, lc.pressed)
        Behavior on color { ColorAnimation { duration: lc.animMs; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: lc.animMs; easing.type: Easing.OutCubic } }

        Item {
            objectName: "korvo-list-card-bar"
            visible: lc.marked
            x: 1
            y: 1
            width: parent.width - 2
            height: 2
            clip: true
            Rectangle {
                width: parent.width
                height: 2 * radius
                radius: 11
                color: Fernlo.colors.accent
            }
        }
        KorvoTopHighlight { anchors.fill: parent; cornerRadius: 12 }
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        anchors.topMargin: 14
        spacing: 0
        Loader {
            Layout.alignment: Qt.AlignTop
            sourceComponent: lc.leading ? lc.leading : (lc.leadingIcon >= 0 ? defaultIcon : null)
            Component {
                id: defaultIcon
                IconGlyph { icon: lc.leadingIcon; size: 22; color: Fernlo.colors.textSecondary }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: lc.leading || lc.leadingIcon >= 0 ? 14 : 0
            Layout.rightMargin: 8
            spacing: 2
            Text {
                id: titleText
                objectName: "korvo-list-card-title"
                Layout.fillWidth: true
                text: lc.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: FernloText.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.ignored: true
                readonly property bool cut: KorvoRows.textOverflows(titleText, font, lc.title, width, 2)
                ToolTipArea { active: titleText.cut; text: lc.title }
            }
            Text {
                visible: lc.subtitle.length > 0
                Layout.fillWidth: true
                text: lc.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: FernloText.type.caption.font
                color: Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
        }
        IconGlyph {
            Layout.alignment: Qt.AlignTop
            icon: Icon.ChevronRight
            size: 20
            color: Qt.rgba(Fernlo.colors.textMuted.r, Fernlo.colors.textMuted.g, Fernlo.colors.textMuted.b, 0.7)
        }
    }

    // On the card itself: a child item's HoverHandler would hide the title
    // below it from hover. A press still focuses the card, as on a child.
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onPressedChanged: if (pressed && lc.activatable) lc.forceActiveFocus(Qt.MouseFocusReason)
        onTapped: if (typeof lc.tapAction === "function") lc.tapAction()
    }
}
