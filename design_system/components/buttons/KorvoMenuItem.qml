import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// One entry of a KorvoMenu: a 16-wide check slot (the check when selected),
// then the label. `enabled: false` stands for an entry without an action:
// muted and not tappable.
Item {
    id: entry

    required property string label
    property bool selected: false

    signal tapped()

    Layout.fillWidth: true
    implicitWidth: 12 + 16 + 12 + text.implicitWidth + 12
    implicitHeight: Math.max(Fernlo.spacing.minTarget + 4, text.implicitHeight)
    activeFocusOnTab: enabled

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.focusable: enabled
    Accessible.onPressAction: if (entry.enabled) entry.tapped()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            entry.tapped()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Fernlo.colors.textPrimary
        opacity: ink.pressed ? 0.1 : entry.activeFocus ? 0.1 : ink.containsMouse ? 0.08 : 0
    }

    IconGlyph {
        objectName: "korvo-menu-item-check"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: entry.selected
        icon: Icon.Check
        size: 16
        color: Fernlo.colors.accent
    }

    Text {
        id: text
        x: 12 + 16 + 12
        width: Math.max(0, entry.width - x - 12)
        anchors.verticalCenter: parent.verticalCenter
        text: entry.label
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: FernloText.type.label.font
        color: entry.enabled ? Fernlo.colors.textPrimary : Fernlo.colors.textMuted
        Accessible.ignored: true
    }

    MouseArea {
        id: ink
        anchors.fill: parent
        hoverEnabled: true
        enabled: entry.enabled
        onClicked: entry.tapped()
    }
}
