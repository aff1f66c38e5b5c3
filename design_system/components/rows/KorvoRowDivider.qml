import QtQuick
import Korvo.DesignSystem

// The hairline that callers place between rows of a setting card.
Rectangle {
    implicitHeight: 1
    height: 1
    color: Fernlo.colors.borderSubtle
}
