import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// Under the title: the arrival banner of an alert link, then the push
// priming card and the site push nudge (their views join them here).
Column {
    id: slot
    required property AlertListScreenModel model

    ArrivalBanner {
        objectName: "alert-list-arrival"
        visible: slot.model.arrivalShown
        width: slot.width
        height: visible ? implicitHeight : 0
        alert: slot.model.arrivalAlert
        sideMargin: slot.model.gutter
        onDismissed: slot.model.dismissArrival()
    }
}
