import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.ViewModel
import Korvo.Dashboards

// /dev/readings (dev builds only): every stat, gauge and bar gauge panel of
// the active site's dashboards with the reading its data resolves to, live.
Rectangle {
    id: screen

    readonly property DevReadingsModel model: readings
    readonly property devReadingsView view: readings.state
    readonly property screenStatus status: readings.status

    color: Fernlo.scaffoldBackground

    DevReadingsModel {
        id: readings
    }
    ScreenFace {
        id: face
        status: screen.status
        hasEmptyFace: true
    }

    ScreenTitle {
        id: heading
        objectName: "dev-readings-title"
        width: parent.width
        withGutter: true
        text: screen.view.title
    }
    Text {
        id: statusLine
        objectName: "dev-readings-status"
        anchors.top: heading.bottom
        x: Fernlo.spacing.gutterCompact
        width: parent.width - 2 * x
        visible: screen.view.statusText !== ""
        height: visible ? implicitHeight + Fernlo.spacing.gap : 0
        text: screen.view.statusText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: face.failedShown ? Fernlo.colors.criticalText : Fernlo.colors.textSecondary
    }
    ListView {
        id: list
        objectName: "dev-readings-list"
        anchors.top: statusLine.bottom
        anchors.bottom: parent.bottom
        x: Fernlo.spacing.gutterCompact
        width: parent.width - 2 * x
        clip: true
        spacing: Fernlo.spacing.gap
        boundsBehavior: Flickable.StopAtBounds
        model: readings.rows
        section.property: "dashboard"
        section.delegate: Text {
            required property string section
            width: list.width
            topPadding: Fernlo.spacing.sectionGap
            bottomPadding: Fernlo.spacing.gap
            text: section
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fernlo.type.labelStrong.font
            color: Fernlo.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        delegate: DevReadingRow {
            width: list.width
        }
    }
}
