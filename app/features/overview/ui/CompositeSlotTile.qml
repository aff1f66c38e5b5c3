import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Overview

// A composite slot: one equipment card over the readings of its members.
CompositeEquipmentCard {
    required property SlotTileModel model

    objectName: "slot-composite-tile"
    title: model.title
    headline: model.headline
    readings: model.readings
    rollupColor: model.levelColor
    rollupSeverity: model.severity
    rollupLabel: model.badge
    art: model.art
    artColor: Fernlo.colors.textMuted
    ornament: model.ornament
}
