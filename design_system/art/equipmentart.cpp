/*
 * Maps free text to an equipment kind, and a kind to its embedded picture or its ornament's file
 * path. The enumerator's own name links these steps: it is what override keys are compared with
 * and what the picture table is searched by. The tables are constant, so the lookups share no
 * changing state. A new kind needs an entry in the kind list, the stem table and the pictures.
 */
#include "design_system/art/equipmentart.h"

#include "design_system/art/artpictures.h"

#include <QMetaEnum>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// Named through its namespace: clang before 16 takes no alias here.
using enum EquipmentTypeNs::EquipmentType;

// Any one keyword is enough. Keywords must be lower case, because they are compared with a
// lower-cased name.
struct KeywordRule
{
    std::initializer_list<const char16_t *> keywords;
    EquipmentType result;
};

// Order matters: a deaerator tank is a deaerator, an air dryer on a compressor
// skid is a dryer, and any pump is a pump whatever else its name says.
const KeywordRule kRules[] = {
    {{u"deaerator", u"da tank", u"da skid", u"da-tank"}, deaerator},
    {{u"water heater", u"gwh"}, gasWaterHeater},
    {{u"dryer"}, airDryer},
    {{u"compressor", u"compressed air"}, airCompressor},
    {{u"cooling tower"}, coolingTower},
    {{u"palletizer", u"conveyor"}, conveyorPalletizer},
    {{u"pump"}, pump},
    {{u"chiller", u"chilled water", u"chill water", u"chw", u"ice loop"}, chiller},
    {{u"boiler", u"steam", u"feedwater"}, boiler},
    {{u"tank", u"vessel", u"receiver", u"hotwell"}, tankVessel},
};

struct OrnamentStem
{
    EquipmentType type;
    const char16_t *stem;
};

const OrnamentStem kStems[] = {
    {boiler, u"boiler"},
    {deaerator, u"deaerator"},
    {gasWaterHeater, u"gas_water_heater"},
    {airCompressor, u"air_compressor"},
    {airDryer, u"air_dryer"},
    {chiller, u"chiller"},
    {coolingTower, u"cooling_tower"},
    {pump, u"pump"},
    {tankVessel, u"tank_vessel"},
    {conveyorPalletizer, u"conveyor_palletizer"},
    {genericIndustrial, u"generic_industrial"},
};

} // namespace

const std::array<EquipmentType, 11> &EquipmentArt::kinds()
{
    static constexpr std::array<EquipmentType, 11> all = {
        boiler, deaerator, gasWaterHeater, airCompressor, airDryer, chiller,
        coolingTower, pump, tankVessel, conveyorPalletizer, genericIndustrial,
    };
    return all;
}

EquipmentType EquipmentArt::resolve(QStringView name, std::optional<QStringView> overrideKey)
{
    // An override that names no kind is ignored, and the name decides as if none were given.
    if (overrideKey) {
        for (EquipmentType type : kinds()) {
            if (overrideKey->compare(kindName(type), Qt::CaseInsensitive) == 0)
                return type;
        }
    }
    const QString lower = name.toString().toLower();
    // The first matching rule wins and matches parts of words: "Chilled Water Pump" meets the pump
    // rule before the chiller rule, and "Compressed Air Receiver" gives airCompressor, not
    // tankVessel.
    for (const KeywordRule &rule : kRules) {
        for (const char16_t *keyword : rule.keywords) {
            if (lower.contains(QStringView(keyword)))
                return rule.result;
        }
    }
    return genericIndustrial;
}

QString EquipmentArt::kindName(EquipmentType type)
{
    // A value without an enumerator has no key, which gives an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<EquipmentType>().valueToKey(static_cast<int>(type)));
}

VecBytesLoader EquipmentArt::pictureOf(EquipmentType type)
{
    const QString key = kindName(type);
    for (const PictureEntry &entry : equipmentPictures()) {
        // The view is compared by its length, so the key needs no terminating zero.
        if (key == QLatin1StringView(entry.key.data(), static_cast<qsizetype>(entry.key.size())))
            return VecBytesLoader(entry.base64);
    }
    return VecBytesLoader(); // every kind has a picture (tested)
}

QString EquipmentOrnaments::stem(EquipmentType type)
{
    // A kind missing from the table would give an empty stem, and so the path
    // "assets/equipment/.png".
    for (const OrnamentStem &entry : kStems) {
        if (entry.type == type)
            return QString::fromUtf16(entry.stem);
    }
    return {};
}

QString EquipmentOrnaments::assetPath(EquipmentType type)
{
    return u"assets/equipment/"_s + stem(type) + u".png"_s;
}

} // namespace korvo::ds

#include "moc_equipmentart.cpp"
