import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// One person on one day of the week card: the marker (a dot when they can
// be reached now, the warning glyph when they cannot), their name, the
// span line and the "Cover" pill.
RowLayout {
    id: view
    required property weekEntryItem entry
    required property font nameFont
    required property font spanFont
    required property string coverLabel
    readonly property real u: Fernlo.spacing.unit

    spacing: u

    Item {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 4 * view.u
        implicitHeight: 4 * view.u
        StatusDot {
            objectName: "oncall-week-dot"
            visible: view.entry.marker === EntryMarker.EntryMarker.reachable
            x: view.u
            y: view.u
            diameter: 2 * view.u
            color: Fernlo.colors.success
        }
        IconGlyph {
            objectName: "oncall-week-warning"
            visible: view.entry.marker === EntryMarker.EntryMarker.unreachable
            icon: Icon.TriangleAlert
            size: 4 * view.u
            color: Fernlo.colors.warningText
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Text {
            Layout.fillWidth: true
            text: view.entry.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: view.nameFont
            color: Fernlo.colors.textPrimary
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: view.entry.spanLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: view.spanFont
            color: view.entry.spanWarning ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
        RolePill {
            objectName: "oncall-week-cover"
            visible: view.entry.cover
            Layout.topMargin: view.u
            label: view.coverLabel
            emphasis: RoleEmphasis.RoleEmphasis.neutral
            Accessible.ignored: true
        }
    }
}
