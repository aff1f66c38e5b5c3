import QtQuick
import Korvo.DesignSystem
import Korvo.SectionHeader

// The breach band's explainer: "THRESHOLD BREACHES" with the count of
// unwatched breaches (one header for assistive technology), and under it
// what the list means.
Column {
    id: explainer

    required property int count
    required property string title
    required property string spokenTitle
    required property string text

    spacing: 4

    Row {
        objectName: "threshold-breach-explainer-header"
        spacing: 8
        Accessible.role: Accessible.Heading
        Accessible.name: explainer.spokenTitle
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: explainer.title
            font: Fernlo.type.overline.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
        SectionCountPill {
            objectName: "threshold-breach-count"
            anchors.verticalCenter: parent.verticalCenter
            count: explainer.count
            tone: CountTone.CountTone.neutral
            Accessible.ignored: true
        }
    }
    Row {
        width: explainer.width
        spacing: 6
        IconGlyph {
            id: icon
            y: 2
            icon: Icon.BellOff
            size: 14
            color: Fernlo.colors.textSecondary
        }
        Text {
            objectName: "threshold-breach-explainer-text"
            width: explainer.width - icon.width - 6
            text: explainer.text
            wrapMode: Text.Wrap
            font: Fernlo.type.bodySmall.font
            color: Fernlo.colors.textSecondary
        }
    }
}
