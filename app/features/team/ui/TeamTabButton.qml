import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

// One tab of the team tab bar: the label and, when shown, its count pill,
// over a bottom border in the accent colour when selected. Tapping the
// selected tab does nothing. One button node, selected when selected.
KorvoTapTarget {
    id: tabButton
    required property teamTabItem item
    property real padding: 0
    property real countGap: 0
    property bool wraps: false
    signal chosen(int tab)

    readonly property real u: Fernlo.spacing.unit

    objectName: item.key
    radius: Fernlo.elevation.nestedRadius
    implicitWidth: content.implicitWidth + 2 * padding
    implicitHeight: Math.max(Fernlo.spacing.largeTarget, content.implicitHeight + 0.5 * u)
    tapAction: function() { if (!tabButton.item.selected) tabButton.chosen(tabButton.item.tab) }

    Accessible.role: Accessible.PageTab
    Accessible.name: item.spoken
    Accessible.selectable: true
    Accessible.selected: item.selected
    Accessible.checkable: true
    Accessible.checked: item.selected
    Accessible.onPressAction: tapAction()

    RowLayout {
        id: content
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tabButton.width - 2 * tabButton.padding)
        spacing: tabButton.countGap
        Text {
            objectName: tabButton.item.key + "-label"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: tabButton.item.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: tabButton.wraps ? Text.Wrap : Text.NoWrap
            maximumLineCount: tabButton.wraps ? 3 : 1
            font: KorvoRows.withWeight(FernloText.type.label.font, tabButton.item.selected ? Font.DemiBold : Font.Medium)
            color: tabButton.item.selected ? Fernlo.colors.textPrimary : Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
        RolePill {
            objectName: tabButton.item.key + "-count"
            visible: tabButton.item.count.length > 0
            label: tabButton.item.count
            emphasis: tabButton.item.selected ? RoleEmphasis.RoleEmphasis.primary : RoleEmphasis.RoleEmphasis.neutral
            Accessible.ignored: true
        }
    }
    Rectangle {
        objectName: tabButton.item.key + "-indicator"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5 * tabButton.u
        color: tabButton.item.selected ? Fernlo.colors.accent : "transparent"
    }
}
