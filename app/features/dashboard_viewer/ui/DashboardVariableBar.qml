import QtQuick

// The chips of the dashboard's template variables. (Placeholder until the bar lands.)
Item {
    id: bar

    property string slug
    property string dashboardUid

    implicitHeight: 0
}
