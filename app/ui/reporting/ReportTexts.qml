pragma Singleton
import QtQuick

// The report entry points' own texts.
QtObject {
    readonly property string actionWord: "Report"
    readonly property string actionTooltip: "Report a problem with this screen"
}
