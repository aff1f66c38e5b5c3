import QtQuick
import Korvo.DashboardViewer

// One cell of a dashboard: the panel joined to its data and drawn by the
// renderer of its type. (Placeholder until the tile lands.)
Item {
    id: tile

    property string slug
    property string dashboardUid
    // The placed panels and this tile's panel among them.
    property dashboardPanelList panels
    property int panelIndex: -1
}
