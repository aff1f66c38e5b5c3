import QtQuick

// The open dashboard's one-line summary. (Placeholder until the strip lands.)
Item {
    id: strip

    property string slug
    property string dashboardUid
    property bool phone: false

    // The worst reading's panel was tapped.
    signal jump(int panelId)

    implicitHeight: 44
}
