import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// Where the arrival banner and the push cards stand, under the title.
Column {
    id: slot
    required property AlertListScreenModel model
}
