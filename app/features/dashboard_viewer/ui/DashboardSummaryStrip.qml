import QtQuick
import Korvo.DashboardViewer

// The open dashboard's one-line summary: its page summary, kept live, drawn
// by SummaryStripBody. jump() receives the worst reading's panel id.
Item {
    id: strip

    property string slug
    property string dashboardUid
    property bool phone: false

    // The worst reading's panel was tapped.
    signal jump(int panelId)

    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight

    DashboardSummaryModel {
        id: summaryModel
        slug: strip.slug
        dashboardUid: strip.dashboardUid
    }

    SummaryStripBody {
        id: body
        objectName: "summary-strip-body"
        anchors.fill: parent
        summary: summaryModel.summary
        phone: strip.phone
        onJump: (panelId) => strip.jump(panelId)
    }
}
