import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// Under the title: the arrival banner of an alert link, then the push
// priming card and the site push nudge (each hides itself when not due).
Column {
    id: slot
    required property AlertListScreenModel model

    ArrivalBanner {
        objectName: "alert-list-arrival"
        visible: slot.model.state.arrivalShown
        width: slot.width
        height: visible ? implicitHeight : 0
        alert: slot.model.state.arrivalAlert
        sideMargin: slot.model.state.gutter
        onDismissed: slot.model.dismissArrival()
    }
    PushPrimingCard {
        objectName: "alert-list-push-priming"
        width: slot.width
        gutter: slot.model.state.gutter
    }
    PushSiteNudgeCard {
        objectName: "alert-list-push-nudge"
        width: slot.width
        gutter: slot.model.state.gutter
    }
}
