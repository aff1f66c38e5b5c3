import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The list's skeleton while the alerts load or the site changes.
AlertsSkeleton {
    objectName: "alert-list-skeleton"
    property real gutter: 16
    sideInset: gutter
}
