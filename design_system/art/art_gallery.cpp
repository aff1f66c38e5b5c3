// Gallery entries of the art area: every equipment drawing and safety glyph.
#include "galleryareas.h"
#include "galleryregistry.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

// Registers two QML snippets under their element names, each a grid that shows the variants of one
// drawing type side by side.
void registerArtGallery()
{
    // The index doubles as the enum value, so the model count of 11 must match the number of
    // equipment kinds.
    registerGalleryElement(u"EquipmentArt"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        Repeater {
            model: 11
            EquipmentArt {
                required property int index
                type: index
                height: 48
                width: implicitWidth
                color: index % 2 === 0 ? Fernlo.colors.textSecondary : Fernlo.colors.criticalText
            }
        }
    }
}
)"_s);

    // Six glyphs per size are three severities times two variants: index 3 gives severity 1,
    // hollow. The row's id lets the inner delegate reach the outer size.
    registerGalleryElement(u"SafetyGlyph"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Column {
        anchors.centerIn: parent
        spacing: 12
        Repeater {
            model: [32, 20, 16]
            Row {
                id: sizeRow
                required property int modelData
                spacing: 12
                Repeater {
                    model: 6
                    SafetyGlyph {
                        required property int index
                        severity: Math.floor(index / 2)
                        filled: index % 2 === 0
                        size: sizeRow.modelData
                    }
                }
            }
        }
    }
}
)"_s);
}

} // namespace korvo::ds
