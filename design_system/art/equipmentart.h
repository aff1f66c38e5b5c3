#pragma once

#include "design_system/art/vecbytesloader.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace korvo::ds {

namespace EquipmentTypeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(EquipmentType)

// Kinds of plant equipment that have a drawing. The declared order decides
// which kind an override key selects first.
enum class EquipmentType {
    boiler,
    deaerator,
    gasWaterHeater,
    airCompressor,
    airDryer,
    chiller,
    coolingTower,
    pump,
    tankVessel,
    conveyorPalletizer,
    genericIndustrial,
};
Q_ENUM_NS(EquipmentType)
} // namespace EquipmentTypeNs

using EquipmentType = EquipmentTypeNs::EquipmentType;

// Picks the drawing of a reading's equipment from free text (a panel title or
// an equipment name) and hands out the drawings themselves.
class EquipmentArt
{
public:
    // Every kind, in declared order.
    [[nodiscard]] static const std::array<EquipmentType, 11> &kinds();

    // An override key naming a kind (any case) wins; otherwise the first
    // keyword rule the lower-cased name contains decides, else genericIndustrial.
    [[nodiscard]] static EquipmentType resolve(QStringView name,
                                               std::optional<QStringView> overrideKey = std::nullopt);

    // The kind's value name, e.g. "gasWaterHeater".
    [[nodiscard]] static QString kindName(EquipmentType type);

    // The kind's embedded vector picture.
    [[nodiscard]] static VecBytesLoader pictureOf(EquipmentType type);
};

// The decorative raster ornament of each kind, an image asset of the package.
class EquipmentOrnaments
{
public:
    // Snake-case file stem, e.g. "gas_water_heater".
    [[nodiscard]] static QString stem(EquipmentType type);
    // "assets/equipment/" + stem + ".png".
    [[nodiscard]] static QString assetPath(EquipmentType type);
};

} // namespace korvo::ds
