import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The art layer: a critical halo, the kind's ornament (only where the
// critical emphasis glows) and the equipment's picture in the critical colour.
Item {
    id: layer

    property real side: 48
    property int art: EquipmentType.EquipmentType.genericIndustrial
    property url ornament
    property bool withOrnament: true

    implicitWidth: side
    implicitHeight: side
    Accessible.ignored: true

    EquipmentCardHalo {
        anchors.fill: parent
        color: Fernlo.colors.critical
    }
    EquipmentCardOrnament {
        objectName: "equipment-card-ornament"
        anchors.fill: parent
        source: layer.withOrnament && Fernlo.effects.criticalEmphasis.hasGlow ? layer.ornament : ""
        visible: loaded
    }
    EquipmentArt {
        anchors.centerIn: parent
        height: 48
        width: Math.min(implicitWidth, 48)
        type: layer.art
        color: Fernlo.colors.critical
    }
}
