pragma Singleton
import QtQml

// The router's own texts.
QtObject {
    readonly property string routeErrorTitle: "This page doesn’t exist"
    readonly property string routeErrorExplanation: "The link may be stale, or the dashboard it pointed at may have been renamed."
    readonly property string goToOverview: "Go to Overview"
}
