import QtQuick
import Korvo.DesignSystem

// How fresh the data on screen is: the connection mark, a 6-pixel gap and one
// line of text, read out as one sentence.
FreshnessClusterItem {
    id: root

    font: FernloText.type.meta.font
    indicatorSide: 2 * Fernlo.spacing.unit
    Accessible.role: accessibleRole
    Accessible.name: accessibleName

    ConnectionIndicator {
        status: root.status
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
    }

    Text {
        x: root.textX
        width: root.shownTextWidth
        anchors.verticalCenter: parent.verticalCenter
        text: root.shownLabel
        textFormat: Text.PlainText
        font: root.font
        color: Fernlo.colors.textSecondary
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        Accessible.ignored: true
    }
}
