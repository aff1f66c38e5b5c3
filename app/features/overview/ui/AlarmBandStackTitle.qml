import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// The board's band title: "ACTIVE ALARMS (n)" and, when both tiers stand,
// the critical and warning counts beside it; a live heading.
Item {
    id: title

    required property AlarmBandModel model

    implicitHeight: line.implicitHeight + 8

    Row {
        id: line
        objectName: "alarm-band-stack-title"
        y: 4
        spacing: 0
        Accessible.role: Accessible.Heading
        Accessible.name: title.model.stackTitle
        Accessible.ignored: false

        Text {
            text: title.model.stackTitle
            textFormat: Text.PlainText
            font: FernloText.type.title.font
            color: Fernlo.colors.criticalText
        }
        Text {
            visible: title.model.split
            text: "  " + title.model.criticalWord
            textFormat: Text.PlainText
            font: FernloText.type.title.font
            color: Fernlo.colors.criticalText
        }
        Text {
            visible: title.model.split
            text: " · "
            textFormat: Text.PlainText
            font: FernloText.type.title.font
            color: Fernlo.colors.textSecondary
        }
        Text {
            visible: title.model.split
            text: title.model.warningWord
            textFormat: Text.PlainText
            font: FernloText.type.title.font
            color: Fernlo.colors.warningText
        }
    }
}
