import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The split body's header: a wrap of the art, glyph, name, badge and (while
// unacknowledged) the state chip, with the since line beside it (wide) or
// below it (narrow); flooded on the critical colour in high contrast.
Rectangle {
    id: header

    required property EquipmentAlarmCardItem card
    property bool wide: false
    readonly property bool flood: card.flood
    readonly property bool acked: card.acked
    readonly property color titleColor: flood ? Fernlo.colors.onColor : Fernlo.colors.textPrimary
    readonly property color glyphColor: flood ? Fernlo.colors.onColor : Fernlo.colors.criticalText
    readonly property color sinceColor: flood ? Fernlo.colors.onColor : Fernlo.colors.textSecondary

    objectName: "equipment-card-header"
    height: headerContent.height + (header.flood ? 12 : 0)
    radius: Fernlo.elevation.pillRadius
    color: header.flood ? Fernlo.colors.critical : "transparent"

    Item {
        id: headerContent
        readonly property bool sinceShown: header.card.sincePresent
        // The since line's natural width, from the text alone.
        readonly property real sinceNatural: 14 + Fernlo.spacing.unit + sinceText.implicitWidth
        readonly property real sinceWidth: Math.min(sinceNatural, width / 2)
        x: header.flood ? 8 : 0
        y: header.flood ? 6 : 0
        width: parent.width - (header.flood ? 16 : 0)
        height: !sinceShown ? chips.height
            : header.wide ? Math.max(chips.height, since.height)
            : chips.height + 4 + since.height

        Flow {
            id: chips
            readonly property real runHeight: Math.max(48, title.height, badge.implicitHeight)
            width: headerContent.sinceShown && header.wide
                ? headerContent.width - headerContent.sinceWidth - 8 : headerContent.width
            spacing: 4
            // Each item carries 4 after it: 8 between items, 4 between runs.
            // Items of the first run are centred across its height.
            Item {
                width: 48 + 4
                height: y === 0 ? chips.runHeight : 48
                EquipmentCardArt {
                    anchors.verticalCenter: parent.verticalCenter
                    side: 48
                    withOrnament: false
                    art: header.card.art
                }
            }
            Item {
                width: glyph.width + 4
                height: y === 0 ? chips.runHeight : glyph.height
                SafetyGlyph {
                    id: glyph
                    anchors.verticalCenter: parent.verticalCenter
                    severity: SafetySeverity.SafetySeverity.critical
                    filled: !header.acked
                    size: 20
                    color: header.glyphColor
                    Accessible.ignored: true
                }
            }
            Item {
                width: title.width + 4
                height: y === 0 ? chips.runHeight : title.height
                Text {
                    id: title
                    objectName: "equipment-card-title"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, chips.width - 4)
                    text: header.card.equipment
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: header.flood ? EquipmentCards.withPixelSize(FernloText.type.title.font,
                                                                    Math.max(18, FernloText.type.title.fontSize))
                                     : FernloText.type.title.font
                    color: header.titleColor
                    Accessible.ignored: true
                }
            }
            Item {
                width: badge.implicitWidth + 4
                height: y === 0 ? chips.runHeight : badge.implicitHeight
                EquipmentCardChip {
                    id: badge
                    objectName: "equipment-card-badge"
                    anchors.verticalCenter: parent.verticalCenter
                    label: header.card.badge
                    flood: header.flood
                }
            }
            Item {
                visible: !header.acked
                width: stateChip.implicitWidth + 4
                height: y === 0 ? chips.runHeight : stateChip.implicitHeight
                EquipmentCardChip {
                    id: stateChip
                    objectName: "equipment-card-state-chip"
                    anchors.verticalCenter: parent.verticalCenter
                    stateChip: true
                    label: header.card.stateLabel
                    tone: header.flood ? Fernlo.colors.onColor : Fernlo.colors.criticalText
                }
            }
        }

        Row {
            id: since
            objectName: "equipment-card-since"
            visible: headerContent.sinceShown
            x: header.wide ? headerContent.width - width : 0
            y: header.wide ? (chips.runHeight - height) / 2 : chips.height + 4
            width: header.wide ? headerContent.sinceWidth
                             : Math.min(headerContent.sinceNatural, headerContent.width)
            spacing: Fernlo.spacing.unit
            IconGlyph {
                anchors.verticalCenter: parent.verticalCenter
                icon: Icon.Clock
                size: 14
                color: header.sinceColor
            }
            Text {
                id: sinceText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, since.width - 14 - Fernlo.spacing.unit)
                text: header.card.sinceText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.meta.font
                color: header.sinceColor
                Accessible.ignored: true
            }
        }
    }
}
