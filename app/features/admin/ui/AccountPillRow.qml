import QtQuick
import Korvo.DesignSystem
import Korvo.Admin

// The account header's pills: one, or the role and "Super admin" side by
// side 8 apart, the second going under the first, 2 below it, when both do
// not fit.
Item {
    id: row
    objectName: "account-pills"

    required property accountHeaderView view
    readonly property int count: row.view.pills.length
    property real maxWidth: 0

    readonly property real gap: 2 * Fernlo.spacing.unit
    readonly property real lineGap: 0.5 * Fernlo.spacing.unit
    readonly property bool two: row.count > 1
    readonly property bool oneLine: !row.two || first.implicitWidth + row.gap + second.implicitWidth <= row.maxWidth

    width: !row.two ? first.implicitWidth
         : row.oneLine ? first.implicitWidth + row.gap + second.implicitWidth
         : Math.max(first.implicitWidth, second.implicitWidth)
    height: !row.two ? first.implicitHeight
          : row.oneLine ? Math.max(first.implicitHeight, second.implicitHeight)
          : first.implicitHeight + row.lineGap + second.implicitHeight

    RolePill {
        id: first
        objectName: "account-pill-0"
        visible: row.count > 0
        label: row.count > 0 ? row.view.pills[0].label : ""
        emphasis: row.count > 0 ? row.view.pills[0].emphasis : RoleEmphasis.RoleEmphasis.primary
    }
    RolePill {
        id: second
        objectName: "account-pill-1"
        visible: row.two
        x: row.oneLine ? first.implicitWidth + row.gap : 0
        y: row.oneLine ? 0 : first.implicitHeight + row.lineGap
        label: row.two ? row.view.pills[1].label : ""
        emphasis: row.two ? row.view.pills[1].emphasis : RoleEmphasis.RoleEmphasis.primary
    }
}
