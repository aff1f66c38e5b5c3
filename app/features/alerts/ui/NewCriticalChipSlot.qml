import QtQuick
import Korvo.Alerts

// The chip over the list while new criticals are held.
NewCriticalChip {
    width: implicitWidth
    height: implicitHeight
}
