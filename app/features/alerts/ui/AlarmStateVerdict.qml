import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The hero's verdict: the badge, "PLANT ALARM STATE", the headline (a
// heading) and the sentence as one paragraph; with the all-clear look, the
// heartbeat line under it.
Item {
    id: verdict

    required property AlarmStateHeroModel model
    readonly property real unit: Fernlo.spacing.unit

    implicitHeight: line.visible ? line.y + line.height : row.height

    Item {
        id: row
        width: parent.width
        height: Math.max(badge.height, texts.implicitHeight)

        Rectangle {
            id: badge
            objectName: "alerts-hero-badge"
            width: verdict.model.badgeSize
            height: width
            radius: 10
            color: verdict.model.allClear ? Fernlo.colors.surface : Fernlo.colors.surfaceNested
            border.width: 1
            border.color: verdict.model.allClear ? Fernlo.colors.successFill : Fernlo.colors.border
            IconGlyph {
                anchors.centerIn: parent
                icon: verdict.model.allClear ? Icon.ShieldCheck : Icon.BellRing
                size: 6 * verdict.unit
                color: verdict.model.allClear ? Fernlo.colors.success : Fernlo.colors.textSecondary
            }
        }
        Column {
            id: texts
            x: badge.width + 4 * verdict.unit
            width: Math.max(0, parent.width - x)
            spacing: verdict.unit / 2
            Text {
                objectName: "alerts-hero-caption"
                width: parent.width
                text: "PLANT ALARM STATE"
                textFormat: Text.PlainText
                font: FernloText.type.caption.font
                color: Fernlo.colors.textSecondary
                elide: Text.ElideRight
            }
            Text {
                objectName: "alerts-hero-headline"
                width: parent.width
                text: verdict.model.headline
                textFormat: Text.PlainText
                font: FernloText.type.figure.font
                color: Fernlo.colors.textPrimary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "alerts-hero-sentence"
                width: parent.width
                // Styled text built in C++ from escaped phrases.
                text: verdict.model.paragraph
                textFormat: Text.StyledText
                font: FernloText.type.body.font
                color: Fernlo.colors.textSecondary
                wrapMode: Text.Wrap
                Accessible.name: verdict.model.sentence
            }
        }
    }
    LumoLine {
        id: line
        objectName: "alerts-hero-heartbeat"
        visible: verdict.model.allClear
        y: row.height + 3 * verdict.unit
        width: parent.width
        height: 8 * verdict.unit
        amplitude: 0.22
        cycles: 1
        color: Fernlo.colors.success
        glow: 0
        phase: 0
    }
}
